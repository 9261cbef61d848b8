#pragma once
// Converter dialogs that answer from a script instead of waiting for a user.

#include "converter/converter_dialogs.h"

#include <QList>
#include <QWidget>
#include <deque>
#include <optional>
#include <utility>

// Dialog answers handed in by the test, one per call in order; every call is
// recorded. A call with no answer left counts as cancelled.
class ScriptedDialogs : public ConverterDialogs
{
public:
    struct Call
    {
        QString kind, text, title;
        Qt::CursorShape cursor;
        bool confirmReplace = false; // the save dialog asks before replacing a file
    };

    std::deque<std::optional<QStringList>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<bool> yesNoAnswers;
    QList<Call> calls;
    QWidget* form = nullptr;

    std::optional<QStringList> openFiles(QWidget*, const QString& title,
                                         const QString& filter) override
    {
        record(QStringLiteral("open"), filter, title);
        return next(openAnswers);
    }
    std::optional<QString> saveFile(QWidget*, bool confirmReplace) override
    {
        record(QStringLiteral("save"), {}, {});
        calls.back().confirmReplace = confirmReplace;
        return next(saveAnswers);
    }
    void message(QWidget*, const QString& text, const QString& title) override
    {
        record(QStringLiteral("message"), text, title);
    }
    bool askYesNo(QWidget*, const QString& text, const QString& title) override
    {
        record(QStringLiteral("yesno"), text, title);
        return next(yesNoAnswers).value_or(false);
    }

    QStringList kinds() const
    {
        QStringList k;
        for (const Call& c : calls)
            k << c.kind;
        return k;
    }

private:
    void record(const QString& kind, const QString& text, const QString& title)
    {
        calls.append({kind, text, title, form ? form->cursor().shape() : Qt::ArrowCursor});
    }
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        const bool given = answers.front().has_value();
        T a = given ? std::move(*answers.front()) : T();
        answers.pop_front();
        if (!given)
            return std::nullopt;
        return a;
    }
    static std::optional<bool> next(std::deque<bool>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};
