#pragma once
// Dialogs that answer from a script instead of waiting for a user.

#include "shell/dialogs.h"

#include <QStringList>
#include <functional>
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
    // What the user chooses in the printer-setup dialog, done to the printer
    // as the dialog does when accepted; nothing when not set (cancelled).
    std::function<void(QPrinter&)> printerChoices;
    QList<Message> messages;
    // Answers of the save dialog, one per call; the empty text cancels.
    QStringList saveAnswers;
    int saveDialogs = 0;
    // Answers of the save question, one per call; Save when none is left.
    QList<SaveAnswer> saveQuestionAnswers;
    QList<Message> saveQuestions;

    QString openFile(QWidget*) override
    {
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    void printerSetup(QWidget*, QPrinter& printer) override
    {
        ++printerSetups;
        if (printerChoices)
            printerChoices(printer);
    }
    QString saveChartFile(QWidget*) override
    {
        ++saveDialogs;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void message(QWidget*, const QString& text, const QString& title) override
    {
        messages.append({text, title});
    }
    SaveAnswer saveQuestion(QWidget*, const QString& text, const QString& title) override
    {
        saveQuestions.append({text, title});
        return saveQuestionAnswers.isEmpty() ? SaveAnswer::Save : saveQuestionAnswers.takeFirst();
    }
};
