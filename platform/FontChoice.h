#pragma once
// Choosing and showing text fonts: the font dialog set up for what a caller accepts (fixed-pitch
// scalable faces, a size range, no effects), and the face actually used for a stored face name that
// this machine does not have.
#include <QFont>

#include <functional>

class QFontDialog;
class QWidget;

namespace nv {

struct FontRequest {
    bool fixedPitchOnly = false;   // only fixed-pitch faces are offered
    bool scalableOnly = false;     // only scalable faces are offered
    int minSize = 0;               // sizes offered, in points; 0: no limit
    int maxSize = 0;
    bool effects = true;           // underline and strike-out offered
    bool ansiOnly = false;         // only faces that hold every character of Windows-1252 are offered
};

// Whether the face has a glyph of its own for every printable character of Windows-1252 (the
// Latin-1 letters and signs, and the euro, dashes and quotes of 0x80 .. 0x9F). Remembered per face.
bool coversWindows1252(const QString& family);

// `font` itself when its face (or the face the system substitutes for it) is fixed-pitch; otherwise
// the same font on the system's fixed-pitch face.
QFont withFixedPitchFace(const QFont& font);

// The face the dialog starts on for `font`: its own when offered, else the face the system
// substitutes for it, else the system's fixed-pitch face, else the first offered face.
QString startingFace(const QFont& font, const FontRequest& request);

// Runs the font dialog for the request, starting from `font`. `exec` shows the dialog and returns
// its result (QDialog::exec for the real program; tests drive the dialog there). On OK, `font`
// becomes the choice; a dialog closed with OK and nothing changed leaves `font` exactly as it was,
// face name included. The style (bold, italic) is the one the user chose: picking another face keeps
// the style the dialog had, where the face has it, instead of the face's first style. Returns whether
// OK was pressed.
bool chooseFont(QFont& font, const FontRequest& request, QWidget* parent,
                const std::function<int(QFontDialog*)>& exec);

} // namespace nv
