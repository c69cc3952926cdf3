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

// Lets the user type the selected object's position and size in millimetres. Every accepted
// keystroke goes straight into the object through the apply callback (the designer's
// UpdateFromValue); there is no undo, and Continue only closes the dialog.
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

    void coordinateKeyUp(int index, int keyCode, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshEdges();
    // The box's number; empty counts as 0, text that is no number gives nothing.
    std::optional<float> boxValue(int index) const;
    float boxNumber(int index) const; // no number counts as 0
    void showValue(int index, float value);
    QRect objectRect() const;

    std::function<void(int, float)> apply;
    std::array<QLabel *, 4> lblCoord;
    std::array<QLineEdit *, 4> txtCoord;
    QLabel *lblNotice;
    QLabel *lblRightAt;
    QLabel *lblBottomAt;
    QPushButton *btnCancel;
    QPushButton *btnContinue;
    QToolButton *btnHelp;
    CalendarDocument &m_document;
};

// The shortest general form of a single-precision number ("32", "148.5").
QString generalNumber(float value);
