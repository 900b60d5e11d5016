/*
 * Keeps the placeholder text and tool tip of the input line in step with the input-target check
 * box and the Std. Input mode. AttachInputLineHint connects both signals to RefreshInputLineHint
 * and runs it once, and each refresh sets or clears the hint in both places.
 */
#include "scriptwin/InputLineHint.h"

#include "forms/ScriptItems.h"
#include "platform/Command.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/StdInputModes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace nv {

QString InputLineHintText()
{
    return QStringLiteral("Input for the script: choose Interactive I/O on the Std. Input page");
}

void RefreshInputLineHint(TMF_Cod* w)
{
    QComboBox* line = w ? w->inputLine() : nullptr;
    QCheckBox* box = w ? w->inputTargetBox() : nullptr;
    if (!line || !box || !line->lineEdit())
        return;
    // The hint shows only while the box is checked and the mode is not InteractiveIO; an empty
    // string clears it.
    const bool blocked = box->isChecked() && w->inputMode() != InteractiveIO;
    const QString hint = blocked ? InputLineHintText() : QString();
    line->lineEdit()->setPlaceholderText(hint);
    line->setToolTip(hint);
}

void AttachInputLineHint(TMF_Cod* w)
{
    if (!w || !w->inputTargetBox())
        return;
    QObject::connect(w->inputTargetBox(), &QCheckBox::toggled, w, [w] { RefreshInputLineHint(w); });
    if (Command* mode = w->item(QLatin1String(scriptitem::InteractiveIO)))
        QObject::connect(mode, &Command::stateChanged, w, [w] { RefreshInputLineHint(w); });
    RefreshInputLineHint(w);
}

} // namespace nv
