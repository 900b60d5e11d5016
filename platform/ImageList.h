#pragma once
// A form's image list: picture index -> icon. Each index names a freedesktop icon (the "breeze" theme)
// and one of our own pictures in the program folder's "Icons" (SVG). Three variants of every picture:
// - Plain: our own picture (the plain list), the theme's when ours is missing;
// - HighColour: the theme's picture (the high-colour list), ours when the theme has none; its disabled
//   look is the Disabled variant;
// - Disabled: the high-colour picture as it looks disabled (the disabled list).
#include <QIcon>
#include <QString>
#include <vector>

namespace nv {

struct ImageSpec {
    const char* themeName;   // freedesktop name, e.g. "document-open"
    const char* fileName;    // our picture in Icons/, e.g. "open.svg"
};

class ImageList final {
public:
    enum class Variant { Plain, HighColour, Disabled };

    explicit ImageList(std::vector<ImageSpec> specs);

    int count() const { return int(specs_.size()); }
    // A null icon for an index outside the list.
    QIcon icon(int index, Variant variant) const;
    const ImageSpec& spec(int index) const { return specs_.at(size_t(index)); }

    // The folder of our pictures: the program folder's "Icons" (the build copies data/ next to the
    // executable); the source tree's data/Icons when the program runs from elsewhere (tests).
    static QString iconsFolder();
    // Selects the "breeze" icon theme when it is installed and no theme is set. Done once.
    static void ensureIconTheme();

private:
    QIcon plain(int index) const;
    QIcon themed(int index) const;
    std::vector<ImageSpec> specs_;
    mutable std::vector<QIcon> cache_[3];
};

} // namespace nv
