#pragma once
// The two edit controls of the Options dialog that Qt has no direct counterpart for:
// - OptionsColorEdit (DCColorEdit1 .. DCColorEdit3): a colour held as its text ("clWindow",
//   "$00BBGGRR"), typed or picked from a drop-down list of the named colours or from the colour
//   dialog behind its "..." button. changed() fires whenever the text changes, from the user or
//   from code, exactly like the form library's colour edit.
// - OptionsFileNameEdit (DCFileNameEdit1, DCFileNameEdit2): a text edit with a button that opens
//   a file-open dialog through the Prompts seam.
#include <QColor>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace nv {

class OptionsColorEdit final : public QWidget {
    Q_OBJECT
public:
    explicit OptionsColorEdit(QWidget* parent = nullptr);

    QString text() const;
    // Sets the text; changed() fires when it differs from the current text.
    void setText(const QString& text);
    // The colour the text names; *ok false (and the window colour) for a text that is no colour.
    QColor color(bool* ok = nullptr) const;
    // The colour's name ("clRed", "$00BBGGRR").
    void setColor(const QColor& color);

    QComboBox* comboBox() const { return combo_; }
    QToolButton* dialogButton() const { return button_; }

signals:
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void textEdited(const QString& text);
    void pickColor();
    void updateSwatch();

    QComboBox* combo_ = nullptr;
    QToolButton* button_ = nullptr;
    QString last_;
};

class OptionsFileNameEdit final : public QWidget {
    Q_OBJECT
public:
    explicit OptionsFileNameEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The open dialog's caption and filter ("Perl.exe (*.EXE);;All files (*)").
    void setDialog(const QString& caption, const QString& filter);

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* browseButton() const { return button_; }

private:
    void browse();

    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QString caption_;
    QString filter_;
};

} // namespace nv
