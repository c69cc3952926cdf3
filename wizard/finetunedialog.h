#pragma once

class CalendarDocument;

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Lets the user type the selected object's position and size in millimetres (tenths at most).
// A box's value is checked and goes into the object through the apply callback (the designer's
// updateFromValue) when it is committed: Enter, the focus leaving the box, or the Up and Down
// arrows (1 mm, with Shift 0.1 mm). Continue only closes the dialog.
class FineTuneDialog : public QDialog
{
    Q_OBJECT

public:
    // apply(which, value): which is the box number, 0 Left, 1 Width, 2 Top, 3 Height.
    explicit FineTuneDialog(CalendarDocument &document,
                            std::function<void(int which, float value)> apply,
                            QWidget *parent = nullptr);

    // What is the object's name as the caption shows it ("picture" or "date grid").
    void setUpFor(const QString &What, float ObjLeft, float ObjTop, float ObjWidth, float ObjHeight,
                  int objID);

    // Checks the box's text and applies it, when it differs from what was last applied.
    void commitBox(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshEdges();
    // The box's number; empty counts as 0, text that is no number gives nothing.
    std::optional<float> boxValue(int index) const;
    float boxNumber(int index) const; // no number counts as 0
    // Shows a value as applied (or as the object has it).
    void showValue(int index, float value);
    void stepBox(int index, float step);
    QRect objectRect() const;

    std::function<void(int, float)> apply;
    std::array<QLabel *, 4> lblCoord;
    std::array<QLineEdit *, 4> txtCoord;
    std::array<QString, 4> committed; // each box's text when last applied
    bool committing = false;
    QLabel *lblNotice;
    QLabel *lblRightAt;
    QLabel *lblBottomAt;
    QPushButton *btnCancel;
    QPushButton *btnContinue;
    QToolButton *btnHelp;
    CalendarDocument &m_document;
};

// Millimetres rounded to tenths, and as shown: "32", "148.5", never "223.00299".
float toTenths(float millimetres);
QString millimetreText(float millimetres);
