#pragma once
// Decoding of the About box's picture, which the form keeps as JPEG data, through libjpeg.
#include <QByteArray>
#include <QImage>

namespace nv {

// A null image when the data is not a JPEG libjpeg can read (it never aborts the program).
QImage decodeJpeg(const QByteArray& data);

} // namespace nv
