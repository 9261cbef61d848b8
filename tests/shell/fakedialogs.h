#pragma once
// Dialogs that answer from a script instead of waiting for a user.

#include "shell/dialogs.h"

#include <QStringList>
#include <utility>

class FakeDialogs final : public Dialogs
{
public:
    struct Message
    {
        QString text;
        QString title;
    };

    FakeDialogs() { setDialogs(this); }
    ~FakeDialogs() override { setDialogs(nullptr); }

    // Answers of the open-file dialog, one per call; the empty text cancels.
    QStringList openAnswers;
    int printerSetups = 0;
    QList<Message> messages;

    QString openFile(QWidget*) override
    {
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    void printerSetup(QWidget*, QPrinter&) override { ++printerSetups; }
    void message(QWidget*, const QString& text, const QString& title) override
    {
        messages.append({text, title});
    }
};
