#pragma once
// The line editor TMF_KeysValues: the whole column of choices ("Edit Choices") or of values ("Edit
// Values") of a drop-down menu as lines of text, with a line counter that turns red past 100 lines.
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui { class TMF_KeysValues; }

class TMF_KeysValues : public QDialog {
    Q_OBJECT
public:
    explicit TMF_KeysValues(QWidget* parent = nullptr);
    ~TMF_KeysValues() override;

    void setLines(const QStringList& lines);
    // Line i (0-based) of the text; a line past the end reads as empty.
    QString line(int i) const;
    int lineCount() const;

    void Memo1Change();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TMF_KeysValues> ui_;
};
