#pragma once

class CalendarDocument;

#include "wizard/objectarea.h"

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
    // apply(which, value): the coordinate of the box committed and its value, millimetres.
    explicit FineTuneDialog(CalendarDocument &document,
                            std::function<void(Coordinate which, float value)> apply,
                            QWidget *parent = nullptr);

    // Shows the area (millimetres) of the object, which the caption names.
    void setUpFor(Selection object, const QRectF &area);

    // Checks the box's text and applies it, when it differs from what was last applied.
    void commitBox(Coordinate box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void commitBoxAt(int index);
    void refreshEdges();
    // The box's number; empty counts as 0, text that is no number gives nothing.
    std::optional<float> boxValue(int index) const;
    float boxNumber(int index) const; // no number counts as 0
    // Shows a value as applied (or as the object has it).
    void showValue(int index, float value);
    void stepBox(int index, float step);
    QRect objectRect() const;

    std::function<void(Coordinate, float)> m_apply;
    std::array<QLabel *, 4> m_coordinateLabels;
    std::array<QLineEdit *, 4> m_coordinateBoxes;
    std::array<QString, 4> m_committed; // each box's text when last applied
    bool m_committing = false;
    QLabel *m_notice;
    QLabel *m_rightEdge;
    QLabel *m_bottomEdge;
    QPushButton *m_cancelButton;
    QPushButton *m_continueButton;
    QToolButton *m_helpButton;
    CalendarDocument &m_document;
};

// Millimetres rounded to tenths, and as shown: "32", "148.5", never "223.00299".
float toTenths(float millimetres);
QString millimetreText(float millimetres);
