#include "platform/ScaledSizes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nv {

int toLogical(int device, qreal scale)
{
    return qRound(device / scale);
}

int toDevice(int logical, qreal scale)
{
    return qRound(logical * scale);
}

bool grantedAs(int device, int wanted, qreal scale, int increment)
{
    return toLogical(device, scale) == wanted || std::abs(device - toDevice(wanted, scale)) < std::max(1, increment);
}

bool confusable(int a, int b, qreal scale, int increment)
{
    // Every report either size accepts lies within a step and a unit of that size in device pixels.
    const int reach = std::max(1, increment) + int(std::ceil(scale)) + 1;
    const int from = std::min(toDevice(a, scale), toDevice(b, scale)) - reach;
    const int to = std::max(toDevice(a, scale), toDevice(b, scale)) + reach;
    for (int device = std::max(0, from); device <= to; ++device)
        if (grantedAs(device, a, scale, increment) && grantedAs(device, b, scale, increment))
            return true;
    return false;
}

int distinctStep(int size, int direction, qreal scale, int increment)
{
    const int sign = direction < 0 ? -1 : 1;
    // A step of a whole increment in units always does; the loop ends there at the latest.
    const int most = std::max(1, int(std::ceil(2 * std::max(1, increment) / scale)) + 1);
    int step = 1;
    while (step < most && confusable(size, size + sign * step, scale, increment))
        ++step;
    return step;
}

} // namespace nv
