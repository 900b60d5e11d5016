#include "platform/LineDiff.h"

#include <QHash>
#include <vector>

namespace nv {

QList<int> matchLines(const QStringList& older, const QStringList& newer, int maxEdits)
{
    QList<int> match(newer.size(), -1);
    // The common head and tail.
    qsizetype head = 0;
    while (head < older.size() && head < newer.size() && older.at(head) == newer.at(head)) {
        match[head] = int(head);
        ++head;
    }
    qsizetype tail = 0;
    while (tail < older.size() - head && tail < newer.size() - head
           && older.at(older.size() - 1 - tail) == newer.at(newer.size() - 1 - tail)) {
        match[newer.size() - 1 - tail] = int(older.size() - 1 - tail);
        ++tail;
    }
    const int n = int(older.size() - head - tail);
    const int m = int(newer.size() - head - tail);
    if (n == 0 || m == 0)
        return match;

    // Lines as numbers, so the search compares integers.
    QHash<QString, int> ids;
    std::vector<int> a(static_cast<size_t>(n));
    std::vector<int> b(static_cast<size_t>(m));
    for (int i = 0; i < n; ++i)
        a[size_t(i)] = int(ids.insert(older.at(head + i), int(ids.size())).value());
    for (int j = 0; j < m; ++j) {
        const auto found = ids.constFind(newer.at(head + j));
        b[size_t(j)] = found == ids.cend() ? -1 - j : found.value();
    }

    // Myers: v[k] is the furthest x on diagonal k (x - y == k) after d edits. trace[d] keeps the
    // diagonals -d..d as they were before round d, for the way back.
    const int limit = qMin(n + m, qMax(0, maxEdits));
    std::vector<int> v(size_t(2 * (n + m) + 3), 0);
    const int offset = n + m + 1;
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                        ? v[size_t(offset + k + 1)]
                        : v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0)
        return match;   // too many edits between head and tail: those lines count as changed

    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& before = trace[size_t(d)];   // diagonals -d..d before round d
        const auto at = [&](int k) { return before[size_t(k + d)]; };
        const int k = x - y;
        const int prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const int prevX = at(prevK);
        const int prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            --x;
            --y;
            match[head + y] = int(head + x);
        }
        x = prevX;
        y = prevY;
    }
    while (x > 0 && y > 0) {
        --x;
        --y;
        match[head + y] = int(head + x);
    }
    return match;
}

QList<int> alignLines(const QStringList& older, const QStringList& newer, int maxEdits)
{
    QList<int> match = matchLines(older, newer, maxEdits);
    // Each gap between kept lines: newer lines j0..j1-1 facing older lines i0..i1-1.
    int i0 = 0;
    int j0 = 0;
    const int n = int(newer.size());
    for (int j = 0; j <= n; ++j) {
        if (j < n && match[j] < 0)
            continue;
        const int i1 = j < n ? match[j] : int(older.size());
        if (j - j0 == i1 - i0)
            for (int k = 0; k < j - j0; ++k)
                match[j0 + k] = i0 + k;
        i0 = i1 + 1;
        j0 = j + 1;
    }
    return match;
}

} // namespace nv
