#include "converter/form1.h"

#include "converter/converter_dialogs.h"
#include "converter/overwrite_backup.h"
#include "converter/scenery_conversion.h"
#include "converter/scenery_text_output.h"
#include "shell/hourglass.h"
#include "shell/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Outer place and size of the window, in twips.
constexpr int FORM_LEFT = 960;
constexpr int FORM_TOP = 1515;
constexpr int FORM_WIDTH = 5280;
constexpr int FORM_HEIGHT = 3705;

// The lowest control's bottom edge plus the margin above the frames: the
// window never gets a client area that cuts off the progress list.
constexpr int CONTROLS_BOTTOM = 2040 + 1500 + 120;

const QChar CR(u'\r');

bool endsWithBgl(const QString& name)
{
    return name.right(4).toLower() == QLatin1String(".bgl");
}

// What a name stands for once every link on the way is followed, also a
// link to a file not there yet (which a write would create at its target).
QString resolvedPath(const QString& name)
{
    QString path = QFileInfo(name).absoluteFilePath();
    // As many links as the system follows itself before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        if (!info.isSymLink())
            break;
        path = info.symLinkTarget();
    }
    const QFileInfo last(path);
    const QString folder = QFileInfo(last.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(path) : folder + u'/' + last.fileName();
}

// Whether two names stand for one file: the same path, a link to it, or (on
// systems with inodes) a second name of the same file.
bool isSameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (!fa.exists() || !fb.exists())
        return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
#ifdef Q_OS_UNIX
    struct stat sa = {};
    struct stat sb = {};
    if (stat(QFile::encodeName(a).constData(), &sa) == 0
        && stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

template <typename Control>
Control* place(QWidget* parent, const char* name, const QString& caption, int left, int top,
               int width, int height)
{
    auto* control = new Control(caption, parent);
    control->setObjectName(QLatin1String(name));
    QRect r = twipsRect(*parent, left, top, width, height);
    // A caption wider than its box in this font gets the room up to the
    // enclosing frame's edge, so that it is not cut off.
    const int room = parent->width() - r.left() - 2;
    if (control->sizeHint().width() > r.width())
        r.setWidth(std::max(r.width(), std::min(control->sizeHint().width(), room)));
    control->setGeometry(r);
    return control;
}

// A frame with its caption on the top border line, the children placed from
// the frame's own top-left corner below it.
QGroupBox* frame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = new QGroupBox(QLatin1String(name), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(twipsRect(*parent, left, top, width, height));
    box->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    return box;
}

} // namespace

Form1::Form1(ConverterDialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("BGL to TEXT Converter"));
    const QRect outer = twipsRect(*this, FORM_LEFT, FORM_TOP, FORM_WIDTH, FORM_HEIGHT);
    move(outer.topLeft());
    resize(outer.size());

    Frame1 = frame(this, "Frame1", 360, 120, 1815, 1695);
    Check3 = place<QCheckBox>(Frame1, "Check3", QStringLiteral("Airport"), 360, 240, 1095, 255);
    Check2 = place<QCheckBox>(Frame1, "Check2", QStringLiteral("ILS"), 360, 600, 735, 255);
    Check1 = place<QCheckBox>(Frame1, "Check1", QStringLiteral("VOR"), 360, 960, 735, 255);
    Check4 = place<QCheckBox>(Frame1, "Check4", QStringLiteral("NDB"), 360, 1320, 975, 255);

    Frame2 = frame(this, "Frame2", 2400, 120, 1575, 975);
    Option2 =
        place<QRadioButton>(Frame2, "Option2", QStringLiteral("over write"), 240, 240, 1095, 255);
    Option1 = place<QRadioButton>(Frame2, "Option1", QStringLiteral("append"), 240, 600, 855, 255);
    auto* options = new QButtonGroup(this);
    options->addButton(Option1);
    options->addButton(Option2);
    Option2->setChecked(true);

    Command1 =
        place<QPushButton>(this, "Command1", QStringLiteral("Execute"), 2400, 1320, 1575, 495);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(*this, 360, 2040, 4695, 1500));

    connect(Command1, &QPushButton::clicked, this, &Form1::execute);
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Once the window is there: what an earlier run left behind.
    QTimer::singleShot(0, this, &Form1::reportInterruptedConversions);
    // The twips give the outer size; the title bar and borders come off it,
    // as far as the window system has told them by now.
    const QRect outer = twipsRect(*this, FORM_LEFT, FORM_TOP, FORM_WIDTH, FORM_HEIGHT);
    const QSize margins = frameGeometry().size() - geometry().size();
    const int minHeight = twipsToPixels(CONTROLS_BOTTOM, logicalDpiY());
    resize(outer.width() - margins.width(), std::max(outer.height() - margins.height(), minHeight));
}

void Form1::addListLine(const QString& line)
{
    List1->addItem(line);
    List1->setCurrentRow(List1->count() - 1);
    // Shown at once, while the file is still being converted.
    List1->scrollToItem(List1->currentItem());
    List1->viewport()->repaint();
}

void Form1::execute()
{
    SceneryKinds kinds;
    if (Check1->isChecked())
        kinds |= SceneryKind::Vor;
    if (Check2->isChecked())
        kinds |= SceneryKind::Ils;
    if (Check3->isChecked())
        kinds |= SceneryKind::Airport;
    if (Check4->isChecked())
        kinds |= SceneryKind::Ndb;
    if (!kinds)
        return;

    const std::optional<QStringList> sceneryFiles = m_dialogs.openFiles(
        this, QStringLiteral("BGL File Selection"), QStringLiteral("Scenery file (*.bgl *.BGL)"));
    if (!sceneryFiles || sceneryFiles->isEmpty())
        return;

    const bool append = Option1->isChecked();
    QString outputName;
    for (;;) {
        // Over write asks before it replaces an existing file; append adds to it.
        const std::optional<QString> chosen = m_dialogs.saveFile(this, !append);
        if (!chosen || chosen->isEmpty())
            return;
        // The rule looks at what the name stands for: a link to a scenery
        // file, or a second name of one of the chosen ones, is one too.
        const bool sceneryFile =
            endsWithBgl(*chosen) || endsWithBgl(resolvedPath(*chosen))
            || std::any_of(sceneryFiles->begin(), sceneryFiles->end(), [&](const QString& in) {
                   return (endsWithBgl(in) || endsWithBgl(resolvedPath(in)))
                          && isSameFile(in, *chosen);
               });
        if (!sceneryFile) {
            outputName = *chosen;
            break;
        }
        m_dialogs.message(this, QStringLiteral("Cannot write to BGL file !"),
                          QStringLiteral("  Warning"));
    }

    std::optional<Hourglass> hourglass(std::in_place, *this);

    // A scenery file that is also the output is read now, as it is before the
    // command writes anything, and converted from that copy.
    QList<bool> isOutput;
    std::optional<SceneryInput> outputAsInput;
    for (const QString& path : *sceneryFiles) {
        isOutput.append(isSameFile(path, outputName));
        if (isOutput.back() && !outputAsInput)
            outputAsInput = readSceneryInput(path, SceneryInput::Reading::Whole);
    }

    SceneryTextOutput output(outputName);
    if (!output.open(append ? SceneryTextOutput::Mode::Append
                            : SceneryTextOutput::Mode::Overwrite)) {
        hourglass.reset();
        m_dialogs.message(this,
                          outputName + CR + QStringLiteral("Cannot open this file for writing !")
                              + CR + output.errorString(),
                          QStringLiteral("  Error"));
        return;
    }

    bool convertedAny = false;
    QStringList changed;
    for (qsizetype i = 0; i < sceneryFiles->size(); ++i) {
        const QString& path = sceneryFiles->at(i);
        if (!endsWithBgl(path)
            && !m_dialogs.askYesNo(this,
                                   path + CR + QStringLiteral("Extension is not .bgl !") + CR
                                       + QStringLiteral("Processes this file ?"),
                                   QStringLiteral("  Caution")))
            continue;
        addListLine(path + QStringLiteral("  Proccessing!"));
        const SceneryFileResult result = isOutput[i]
                                             ? convertSceneryInput(*outputAsInput, kinds, output)
                                             : convertSceneryFile(path, kinds, output);
        if (result.outcome == SceneryFileResult::Outcome::Unreadable)
            addListLine(path + QStringLiteral("  Cannot be read: ") + result.error);
        else if (result.outcome == SceneryFileResult::Outcome::Changed)
            changed << path;
        else
            convertedAny = true;
        const QString end = sceneryFileEndText(result);
        if (!end.isEmpty())
            addListLine(path + end);
        if (output.failed())
            break;
    }

    // Over write replaces the old file only with what was converted: when
    // every scenery file was skipped or could not be read, it stays as it was.
    if (!append && !convertedAny) {
        output.discard();
        addListLine(QStringLiteral("End...  ") + outputName
                    + QStringLiteral(" Not changed: no scenery file was converted."));
        return;
    }
    if (!output.finish()) {
        addListLine(QStringLiteral("End...  ") + outputName + QStringLiteral(" Write failed!"));
        hourglass.reset();
        m_dialogs.message(this,
                          outputName + CR + QStringLiteral("Cannot write to this file !") + CR
                              + output.errorString(),
                          QStringLiteral("  Error"));
        return;
    }
    // Files that changed while they were read are not in the output, and the
    // end line says so rather than claim them.
    QString without;
    if (!changed.isEmpty())
        without =
            QStringLiteral(" without %1: %2 while %3 read.")
                .arg(changed.join(QStringLiteral(", ")),
                     changed.size() == 1 ? QStringLiteral("it changed")
                                         : QStringLiteral("they changed"),
                     changed.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    addListLine(QStringLiteral("End...  ") + outputName
                + (append ? QStringLiteral(" Appendded") : QStringLiteral(" OverWrited"))
                + (without.isEmpty() ? QStringLiteral(".") : without));
}

void Form1::reportInterruptedConversions()
{
    for (const LeftBackup& left : interruptedOverwrites())
        m_dialogs.message(this,
                          QStringLiteral("A conversion was interrupted; the former contents of %1"
                                         " are in %2")
                              .arg(left.target, left.backup),
                          QStringLiteral("  Warning"));
}
