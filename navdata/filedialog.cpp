#include "navdata/filedialog.h"

#include "entry/numericfield.h"
#include "navdata/importreport.h"
#include "navdata/picklist.h"
#include "navdata/recordimport.h"
#include "numtext/numtext.h"
#include "shell/chartstate.h"
#include "shell/dialogs.h"
#include "shell/formcontrols.h"
#include "shell/hourglass.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr double BUTTON_HEIGHT = 375;
constexpr double OPTION_HEIGHT = 255;
constexpr double FIELD_HEIGHT = 315;

const QString MESSAGE_TITLE = QStringLiteral("Kartovo");

// A field setting as it enters the record reading: the integer part of the
// text's number, which must fit 16 bits.
std::optional<std::int16_t> fieldSetting(const QLineEdit& field)
{
    return toInt16(std::trunc(leadingNumber(field.text())));
}

} // namespace

Filedialog::Filedialog()
    : m_kindGroup(new QButtonGroup(this))
    , m_delimiterGroup(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("File"));
    removeCloseBox(*this);
    useFormLook(*this);
    setOuterSizeTwips(*this, 4605, 4185);

    Cfileopen = makeCommandButton(*this, "Cfileopen", QStringLiteral("Import"),
                                  {240, 240, 1215, BUTTON_HEIGHT});
    kindFrame = makeFrame(*this, QString(), {1680, 120, 2655, 615});
    Oairport = makeOptionButton(*kindFrame, *m_kindGroup, "Oairport", QStringLiteral("APT"),
                                {180, 240, 735, OPTION_HEIGHT});
    Ovor = makeOptionButton(*kindFrame, *m_kindGroup, "Ovor", QStringLiteral("VOR"),
                            {1020, 240, 735, OPTION_HEIGHT});
    Ondb = makeOptionButton(*kindFrame, *m_kindGroup, "Ondb", QStringLiteral("NDB"),
                            {1860, 240, 735, OPTION_HEIGHT});

    Cselect = makeCommandButton(*this, "Cselect", QStringLiteral("Record Select"),
                                {240, 960, 1455, BUTTON_HEIGHT});
    Cclose = makeCommandButton(*this, "Cclose", QStringLiteral("Close"),
                               {3120, 960, 1215, BUTTON_HEIGHT});

    recordFormatFrame = makeFrame(*this, QStringLiteral("Record Format"), {120, 1680, 4245, 1920});
    delimitFrame = makeFrame(*recordFormatFrame, QStringLiteral("Delimit"), {120, 300, 1455, 1455});
    Odemic = makeOptionButton(*delimitFrame, *m_delimiterGroup, "Odemic", QStringLiteral("COMMA"),
                              {165, 330, 1155, OPTION_HEIGHT});
    Odemit = makeOptionButton(*delimitFrame, *m_delimiterGroup, "Odemit", QStringLiteral("TAB"),
                              {165, 690, 1155, OPTION_HEIGHT});
    Odemis = makeOptionButton(*delimitFrame, *m_delimiterGroup, "Odemis", QStringLiteral("SPACE"),
                              {165, 1050, 1155, OPTION_HEIGHT});

    fieldPositionFrame =
        makeFrame(*recordFormatFrame, QStringLiteral("Field position "), {1695, 300, 2430, 1455});
    Label1 = makeLabel(*fieldPositionFrame, "Label1", QStringLiteral("Lat position"),
                       {120, 360, 1335, OPTION_HEIGHT});
    Tidopos = makeTextBox(*fieldPositionFrame, "Tidopos", QStringLiteral("1"),
                          {1500, 330, 735, FIELD_HEIGHT});
    Label2 = makeLabel(*fieldPositionFrame, "Label2", QStringLiteral("Lon position"),
                       {120, 750, 1335, OPTION_HEIGHT});
    Tkeidopos = makeTextBox(*fieldPositionFrame, "Tkeidopos", QStringLiteral("2"),
                            {1500, 720, 735, FIELD_HEIGHT});
    Label3 = makeLabel(*fieldPositionFrame, "Label3", QStringLiteral("Field numbers"),
                       {120, 1140, 1335, OPTION_HEIGHT});
    Tfield = makeTextBox(*fieldPositionFrame, "Tfield", QStringLiteral("1"),
                         {1500, 1110, 735, FIELD_HEIGHT});

    labelFor(*Label1, *Tidopos);
    labelFor(*Label2, *Tkeidopos);
    labelFor(*Label3, *Tfield);
    // The kind frame has no caption; a screen reader still names the group.
    kindFrame->setAccessibleName(QStringLiteral("Kind of file"));

    Oairport->setChecked(true);
    Odemic->setChecked(true);
    for (QLineEdit* field : {Tidopos, Tkeidopos, Tfield})
        makeNumericField(*field, KeyFilter::Digits);

    connect(Cfileopen, &QPushButton::clicked, this, &Filedialog::importFile);
    connect(Cselect, &QPushButton::clicked, this, [this] {
        if (PickListWindow* target = pickListWindow(getid()))
            showWindow(*target);
    });
    connect(Cclose, &QPushButton::clicked, this, &QWidget::hide);
}

QString Filedialog::getid() const
{
    if (Oairport->isChecked())
        return QStringLiteral("1");
    if (Ovor->isChecked())
        return QStringLiteral("2");
    if (Ondb->isChecked())
        return QStringLiteral("3");
    return {};
}

QString Filedialog::getdemi() const
{
    if (Odemic->isChecked())
        return QStringLiteral(",");
    if (Odemit->isChecked())
        return QStringLiteral("\t");
    if (Odemis->isChecked())
        return QStringLiteral(" ");
    return {};
}

ImportCounts Filedialog::importRecords(QIODevice& file, PickListWindow& target)
{
    const std::optional<std::int16_t> latPosition = fieldSetting(*Tidopos);
    const std::optional<std::int16_t> lonPosition = fieldSetting(*Tkeidopos);
    const std::optional<std::int16_t> fieldCount = fieldSetting(*Tfield);
    // A setting beyond 16 bits fails every record: the lines are read only to
    // be counted.
    std::optional<RecordLayout> layout;
    if (latPosition && lonPosition && fieldCount)
        layout = RecordLayout{*latPosition, *lonPosition, *fieldCount, getdemi()};

    NavaidEntries entries;
    const ImportCounts counts = readRecords(file, layout, entries);
    target.appendToAll(std::move(entries));
    return counts;
}

void Filedialog::importFile()
{
    const QString fileName = dialogs().openFile(this);
    if (fileName.isEmpty())
        return;
    const QString shownName = QDir::toNativeSeparators(fileName);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs().message(
            this,
            QStringLiteral("The file %1 cannot be opened:\n%2.").arg(shownName, file.errorString()),
            MESSAGE_TITLE);
        return;
    }

    PickListWindow* target = pickListWindow(getid());
    ImportCounts counts;
    {
        Hourglass hourglass(*this);
        if (target)
            counts = importRecords(file, *target);
    }
    const QString readError = file.errorString();
    file.close();

    if (!counts.readComplete)
        dialogs().message(this,
                          QStringLiteral("Reading the file %1 failed:\n%2.\nThe entries read "
                                         "before the failure have been kept.")
                              .arg(shownName, readError),
                          MESSAGE_TITLE);
    if (target) {
        // The printed chart names the files its navaids came from.
        const QString name = QFileInfo(fileName).fileName();
        if (!chartState.navaidFiles.contains(name))
            chartState.navaidFiles << name;
        target->showImportReport(importReportText(target->windowTitle(), counts));
        showWindow(*target);
    }
}

PickListWindow* pickListWindow(const QString& kindCode)
{
    if (kindCode == QLatin1String("1"))
        return &window<airportlist>();
    if (kindCode == QLatin1String("2"))
        return &window<vorlist>();
    if (kindCode == QLatin1String("3"))
        return &window<ndblist>();
    return nullptr;
}
