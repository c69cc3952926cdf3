#pragma once

#include "widgets/windowrole.h"

#include <QObject>

class CalendarDocument;

// Opens the windows of the program in the order the user goes through them. Each window it
// opens works on the document and, when it is done, asks for the next window by its role
// (handOver); the flow makes a new window of that kind, deleted when it closes.
class WindowFlow : public QObject
{
    Q_OBJECT

public:
    explicit WindowFlow(CalendarDocument &document, QObject *parent = nullptr);

    void open(WindowRole role);

private:
    template<typename Window> Window *create();

    CalendarDocument &m_document;
};
