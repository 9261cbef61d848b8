// The settings through real restarts of the program's windows: each run starts
// up, the user changes windows, the main bar is closed, every window is
// unloaded, and the next run starts up again in the same directory.

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "render/drawbox.h"
#include "settings/optionbox.h"
#include "settings/ownsettingsfile.h"
#include "shell/activation.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/printer.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"
#include "tests/entry/entrywindows.h"
#include "tests/settings/settingsruns.h"
#include "tests/shell/fakedialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <bit>
#include <memory>

namespace {

void restart()
{
    endRun();
    startRun();
}

int value(const QCheckBox* box)
{
    return checkBoxValue(*box);
}

void tick(QCheckBox* box, int v)
{
    QVERIFY(setCheckBoxValue(*box, std::int16_t(v)));
}

std::array<QWidget*, 9> recordWindows()
{
    return {&window<navimap>(),     &window<axisinput>(), &window<Filedialog>(),
            &window<setting>(),     &window<drawbox>(),   &window<optionbox>(),
            &window<airportlist>(), &window<vorlist>(),   &window<ndblist>()};
}

// Bytes of the file written by a first run closed at once, on the default
// 190 x 277 mm page, field by field.
struct ExpectedField
{
    int offset;
    const char* what;
    QByteArray bytes;
};

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QList<ExpectedField> firstRunFields()
{
    return {
        {0, "Load flags of groups 0 to 9", QByteArray(20, '\0')},
        {20, "Load flag of the window positions", hex("0000")},
        {22, "save flags of groups 0 to 9", hex("0100010001000100010001000100010001000100")},
        {42, "save flag of the window positions", hex("0000")},
        {44, "origin latitude", hex("00000000")},
        {48, "origin longitude", hex("00000000")},
        {52, "kind of import file", hex("0000")},
        {54, "delimiter", hex("0000")},
        {56, "latitude field position", hex("0100")},
        {58, "longitude field position", hex("0200")},
        {60, "fields per coordinate", hex("0100")},
        {62, "height 10", hex("0000000000002440")},
        {70, "width 10 x 190 / 277", hex("52cb94a3d36f1b40")},
        {78, "height unit", hex("0000")},
        {80, "width unit", hex("0000")},
        {82, "origin position (centre)", hex("0400")},
        {84, "edge value boxes right, top, left, bottom", hex("0100010001000100")},
        {92, "scale-bar box", hex("0100")},
        {94, "line-interval index", hex("0000")},
        {96, "auxiliary-division index", hex("0000")},
        {98, "symbol boxes", hex("010001000100")},
        {104, "leader lengths 5, 5, 5", hex("050005000500")},
        {110, "leader angles 30, -30, -30", hex("1e00e2ffe2ff")},
        {116, "font sizes 6, 6, 6", hex("060006000600")},
        {122, "window positions", QByteArray(72, '\0')},
    };
}

QByteArray firstRunBytes()
{
    QByteArray bytes;
    for (const ExpectedField& field : firstRunFields())
        bytes += field.bytes;
    return bytes;
}

// The extension block after the record of a first run closed at once: the
// origin 0, 0 and "Keep labels apart" clear.
QByteArray firstRunBlock()
{
    return QByteArray::fromHex("4b765874" // "KvXt"
                               "0100"     // version 1
                               "1200"     // 18 bytes of fields
                               "0000000000000000"
                               "0000000000000000"
                               "0000");
}

// The block for an exact origin and a "Keep labels apart" value, as a run of
// an earlier version would have left it.
QByteArray blockOf(double lat, double lon, std::int16_t apart)
{
    QByteArray bytes = firstRunBlock();
    const auto put = [&bytes](int offset, quint64 bits, int width) {
        for (int i = 0; i < width; ++i)
            bytes[offset + i] = char((bits >> (8 * i)) & 0xFF);
    };
    put(8, std::bit_cast<quint64>(lat), 8);
    put(16, std::bit_cast<quint64>(lon), 8);
    put(24, quint16(apart), 2);
    return bytes;
}

// What kartovo.ini holds, by "Section/key".
// The values of the rows these tests look at: the pick lists' row and the
// window sizes, which kartovo.ini keeps too, have tests of their own.
OwnSettings iniValues()
{
    OwnSettings values = readOwnSettingsFile(QString::fromLatin1(OWN_SETTINGS_FILE_NAME)).values;
    values.removeIf([](const auto& value) {
        return value.key().startsWith(QLatin1String("Option/pickLists"))
               || value.key().endsWith(QLatin1String("/width"))
               || value.key().endsWith(QLatin1String("/height"));
    });
    return values;
}

// The exact origin as kartovo.ini holds it.
OwnSettings iniOrigin(double lat, double lon)
{
    const auto text = [](double x) {
        return QString::number(x, 'g', QLocale::FloatingPointShortest);
    };
    return {{"Coordinate/originLat", text(lat)}, {"Coordinate/originLon", text(lon)}};
}

// The boxes of the draw-settings window kartovo.ini keeps, with the values
// they have at the first run.
const OwnSettings FIRST_RUN_BOXES{{"Setting/keepLabelsApart", "1"},
                                  {"Setting/aeronauticalSymbols", "1"},
                                  {"Setting/hemisphereLetters", "1"},
                                  {"Setting/roundScaleBar", "1"},
                                  {"Setting/fitGrid", "1"}};

// kartovo.ini without the boxes it keeps: the draw-settings window's, the
// "Chart layers" row's own boxes and its "Base map", and the record format
// row's "Label fields".
OwnSettings withoutApart(OwnSettings values)
{
    for (const QString& key : FIRST_RUN_BOXES.keys())
        values.remove(key);
    for (const char* key : {"Option/chartLayersLoad", "Option/chartLayersSave", "Setting/baseMap",
                            "File/labelFields"})
        values.remove(QLatin1String(key));
    return values;
}

void insertFirstRunLayers(OwnSettings& values);

// With the boxes as the first run has them.
OwnSettings withFirstRunBoxes(OwnSettings values)
{
    values.insert(FIRST_RUN_BOXES);
    insertFirstRunLayers(values);
    values.insert("File/labelFields", ""); // the import's "Label fields", empty
    return values;
}

// The "Chart layers" row as a first run leaves it: "Load" clear, "save" and
// "Base map" ticked.
void insertFirstRunLayers(OwnSettings& values)
{
    values.insert("Option/chartLayersLoad", "0");
    values.insert("Option/chartLayersSave", "1");
    values.insert("Setting/baseMap", "1");
}

void putInt32(QByteArray& bytes, int offset, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(v) >> (8 * i)) & 0xFF);
}

void putInt16(QByteArray& bytes, int offset, std::int16_t v)
{
    bytes[offset] = char(quint16(v) & 0xFF);
    bytes[offset + 1] = char(quint16(v) >> 8);
}

std::int16_t int16At(const QByteArray& bytes, int offset)
{
    return std::int16_t(quint8(bytes[offset]) | (quint8(bytes[offset + 1]) << 8));
}

qint32 int32At(const QByteArray& bytes, int offset)
{
    return qint32(quint32(quint8(bytes[offset])) | quint32(quint8(bytes[offset + 1])) << 8
                  | quint32(quint8(bytes[offset + 2])) << 16
                  | quint32(quint8(bytes[offset + 3])) << 24);
}

// Per group: a change away from the windows' defaults, the check that the
// change came back, and the check that the defaults stand.
void changeGroup(int group)
{
    setting& s = window<setting>();
    Filedialog& f = window<Filedialog>();
    switch (group) {
    case 0:
        chartState.originLat = 35.5;
        chartState.originLon = 140.5;
        break;
    case 1:
        f.Ondb->setChecked(true);
        break;
    case 2:
        f.Odemis->setChecked(true);
        f.Tidopos->setText("3");
        f.Tkeidopos->setText("4");
        f.Tfield->setText("2");
        f.setLabelFields("4,2");
        break;
    case 3:
        chartState.heightDeg = 20;
        chartState.widthDeg = 7.25; // not the page's proportions
        s.Otakasakm->setChecked(true);
        s.Ohabanm->setChecked(true);
        break;
    case 4:
        s.orighttop->setChecked(true);
        break;
    case 5:
        tick(s.Ckright, 0);
        tick(s.Cktop, 2);
        tick(s.Ckleft, 0);
        break;
    case 6:
        tick(s.Ckscale, 0);
        break;
    case 7:
        s.Olineint[2]->setChecked(true);
        break;
    case 8:
        s.Oauxdiv[3]->setChecked(true);
        break;
    case 9:
        tick(s.ckvor, 0);
        tick(s.ckndb, 2);
        s.llapt->setText("12");
        s.llvor->setText("7.5");
        s.llndb->setText("0");
        s.laapt->setText("45");
        s.lavor->setText("-45");
        s.fsapt->setText("9");
        s.fsndb->setText("10abc");
        s.ckapart->setChecked(true);
        break;
    }
}

void checkRestored(int group)
{
    setting& s = window<setting>();
    axisinput& a = window<axisinput>();
    Filedialog& f = window<Filedialog>();
    switch (group) {
    case 0:
        // Exactly: the block after the record holds the origin as it was.
        QCOMPARE(chartState.originLat, 35.5);
        QCOMPARE(chartState.originLon, 140.5);
        break;
    case 1:
        QVERIFY(f.Ondb->isChecked());
        break;
    case 2:
        QVERIFY(f.Odemis->isChecked());
        QCOMPARE(f.Tidopos->text(), " 3");
        QCOMPARE(f.Tkeidopos->text(), " 4");
        QCOMPARE(f.Tfield->text(), " 2");
        QCOMPARE(f.labelFields(), "4,2");
        break;
    case 3:
        QCOMPARE(chartState.heightDeg, 20.0);
        QCOMPARE(chartState.widthDeg, 7.25);
        QVERIFY(a.Otakasakm->isChecked());
        QVERIFY(a.Ohabanm->isChecked());
        QVERIFY(s.Otakasakm->isChecked());
        QVERIFY(s.Ohabanm->isChecked());
        break;
    case 4:
        QVERIFY(s.orighttop->isChecked());
        break;
    case 5:
        QCOMPARE(value(s.Ckright), 0);
        QCOMPARE(value(s.Cktop), 2);
        QCOMPARE(value(s.Ckleft), 0);
        QCOMPARE(value(s.Ckbottom), 1);
        break;
    case 6:
        QCOMPARE(value(s.Ckscale), 0);
        break;
    case 7:
        QVERIFY(s.Olineint[2]->isChecked());
        QCOMPARE(chartState.gridStepDeg, std::int16_t(5));
        break;
    case 8:
        QVERIFY(s.Oauxdiv[3]->isChecked());
        QCOMPARE(chartState.auxDivision, std::int16_t(6));
        break;
    case 9:
        QCOMPARE(value(s.ckapt), 1);
        QCOMPARE(value(s.ckvor), 0);
        QCOMPARE(value(s.ckndb), 2);
        // Whole numbers, a leading blank unless negative.
        QCOMPARE(s.llapt->text(), " 12");
        QCOMPARE(s.llvor->text(), " 8");
        QCOMPARE(s.llndb->text(), " 0");
        QCOMPARE(s.laapt->text(), " 45");
        QCOMPARE(s.lavor->text(), "-45");
        QCOMPARE(s.landb->text(), "-30");
        QCOMPARE(s.fsapt->text(), " 9");
        QCOMPARE(s.fsvor->text(), " 6");
        QCOMPARE(s.fsndb->text(), " 10");
        QCOMPARE(value(s.ckapart), 1);
        break;
    }
}

void checkDefaults(int group)
{
    setting& s = window<setting>();
    axisinput& a = window<axisinput>();
    Filedialog& f = window<Filedialog>();
    switch (group) {
    case 0:
        QCOMPARE(chartState.originLat, 0.0);
        QCOMPARE(chartState.originLon, 0.0);
        break;
    case 1:
        QVERIFY(f.Oairport->isChecked());
        break;
    case 2:
        QVERIFY(f.Odemic->isChecked());
        QCOMPARE(f.Tidopos->text(), "1");
        QCOMPARE(f.Tkeidopos->text(), "2");
        QCOMPARE(f.Tfield->text(), "1");
        QCOMPARE(f.labelFields(), "");
        break;
    case 3:
        QCOMPARE(chartState.heightDeg, 10.0);
        QCOMPARE(chartState.widthDeg, 10.0 * 190 / 277);
        QVERIFY(a.Otakasadeg->isChecked());
        QVERIFY(a.Ohabadeg->isChecked());
        QVERIFY(s.Otakasadeg->isChecked());
        QVERIFY(s.Ohabadeg->isChecked());
        break;
    case 4:
        QVERIFY(s.ocenter->isChecked());
        break;
    case 5:
        for (QCheckBox* box : {s.Ckright, s.Cktop, s.Ckleft, s.Ckbottom})
            QCOMPARE(value(box), 1);
        break;
    case 6:
        QCOMPARE(value(s.Ckscale), 1);
        break;
    case 7:
        QVERIFY(s.Olineint[0]->isChecked());
        QCOMPARE(chartState.gridStepDeg, std::int16_t(1));
        break;
    case 8:
        QVERIFY(s.Oauxdiv[0]->isChecked());
        QCOMPARE(chartState.auxDivision, std::int16_t(1));
        break;
    case 9:
        for (QCheckBox* box : {s.ckapt, s.ckvor, s.ckndb})
            QCOMPARE(value(box), 1);
        QCOMPARE(s.llapt->text(), "5");
        QCOMPARE(s.laapt->text(), "30");
        QCOMPARE(s.lavor->text(), "-30");
        QCOMPARE(s.fsndb->text(), "6");
        QCOMPARE(value(s.ckapart), 1);
        break;
    }
}

} // namespace

class SettingsRestartTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchRun> m_run;

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }

    void init()
    {
        m_run = std::make_unique<ScratchRun>();
        QVERIFY(m_run->entered());
    }

    void cleanup() { m_run.reset(); }

    void firstRunClosedAtOnceWritesTheDefaults()
    {
        startRun();
        QVERIFY(!QFile::exists(settingsFileName));
        endRun();

        const QByteArray bytes = fileBytes();
        QCOMPARE(bytes.size(), 194);
        QCOMPARE(iniValues(), withFirstRunBoxes(iniOrigin(0, 0)));
        for (const ExpectedField& field : firstRunFields())
            QVERIFY2(bytes.mid(field.offset, field.bytes.size()) == field.bytes,
                     qPrintable(QStringLiteral("%1 at %2: %3, expected %4")
                                    .arg(field.what)
                                    .arg(field.offset)
                                    .arg(bytes.mid(field.offset, field.bytes.size()).toHex(' '),
                                         field.bytes.toHex(' '))));
        QVERIFY(m_run->dialogs.messages.isEmpty());
    }

    // Every group is changed; only the group whose "Load" box was ticked at
    // exit comes back, the others show the windows' defaults.
    void aGroupComesBackOnlyWhenItsLoadBoxIsTicked_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::newRow("no group") << -1;
        for (int g = 0; g < 10; ++g)
            QTest::newRow(qPrintable(QStringLiteral("group %1").arg(g))) << g;
    }

    void aGroupComesBackOnlyWhenItsLoadBoxIsTicked()
    {
        QFETCH(int, loaded);
        startRun();
        for (int g = 0; g < 10; ++g)
            changeGroup(g);
        if (loaded >= 0)
            tick(window<optionbox>().Cl[loaded], 1);
        restart();

        for (int g = 0; g < 10; ++g) {
            QCOMPARE(value(window<optionbox>().Cl[g]), g == loaded ? 1 : 0);
            if (g == loaded)
                checkRestored(g);
            else
                checkDefaults(g);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("group %1").arg(g)));
        }
        // A restored origin is confirmed at start, as OK confirms one; no
        // other group enables drawing.
        QCOMPARE(window<navimap>().Cdrawdisplay->isEnabled(), loaded == 0);
        QCOMPARE(window<navimap>().Cdrawprinter->isEnabled(), loaded == 0);
        QCOMPARE(chartState.tableStale, loaded != 0);
    }

    // The record holds the origin in whole degrees, halves to even;
    // kartovo.ini holds it exactly. The record alone, without kartovo.ini,
    // gives the whole degrees.
    void originIsStoredInWholeDegreesAndExactly_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("wholeLat");
        QTest::addColumn<int>("wholeLon");
        QTest::newRow("35.5522 N 139.7797 E") << 35.5522 << 139.7797 << 36 << 140;
        QTest::newRow("35.5 N 140.5 E") << 35.5 << 140.5 << 36 << 140;
        QTest::newRow("34.5 and 34.4") << 34.5 << 34.4 << 34 << 34;
        QTest::newRow("south, west") << -35.5 << 359.5 << -36 << 360;
    }

    void originIsStoredInWholeDegreesAndExactly()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, wholeLat);
        QFETCH(int, wholeLon);
        startRun();
        chartState.originLat = lat;
        chartState.originLon = lon;
        tick(window<optionbox>().Cl[0], 1);
        endRun();
        const QByteArray saved = fileBytes();
        QCOMPARE(int32At(saved, 44), wholeLat);
        QCOMPARE(int32At(saved, 48), wholeLon);
        QCOMPARE(saved.size(), 194);
        QCOMPARE(withoutApart(iniValues()), iniOrigin(lat, lon));

        startRun();
        QCOMPARE(chartState.originLat, lat);
        QCOMPARE(chartState.originLon, lon);
        endRun();
        QCOMPARE(fileBytes(), saved); // and saved again as it was
        QCOMPARE(withoutApart(iniValues()), iniOrigin(lat, lon));

        QVERIFY(QFile::remove(QString::fromLatin1(OWN_SETTINGS_FILE_NAME)));
        startRun();
        QCOMPARE(chartState.originLat, double(wholeLat));
        QCOMPARE(chartState.originLon, double(wholeLon));
    }

    // The user types the origin into the coordinate window; after a restart
    // the window shows it as typed and OK confirms it unchanged.
    void typedOriginComesBackThroughTheCoordinateWindow()
    {
        startRun(true);
        tick(window<optionbox>().Cl[0], 1);
        axisinput& typed = shownActive<axisinput>();
        typeInto(*typed.Tlat, QStringLiteral("35.5522"));
        typeInto(*typed.Tlon, QStringLiteral("139.7797"));
        clickOn(*typed.cchange);
        QCOMPARE(chartState.originLat, 35.5522);
        QCOMPARE(chartState.originLon, 139.7797);
        endRun();

        startRun(true);
        QCOMPARE(chartState.originLat, 35.5522);
        QCOMPARE(chartState.originLon, 139.7797);
        axisinput& shown = shownActive<axisinput>();
        QCOMPARE(shown.Tlat->text(), QStringLiteral("35.5522"));
        QCOMPARE(shown.Tlon->text(), QStringLiteral("139.7797"));
        QVERIFY(shown.Onorth->isChecked() && shown.Oeast->isChecked());
        clickOn(*shown.cchange);
        QCOMPARE(chartState.originLat, 35.5522);
        QCOMPARE(chartState.originLon, 139.7797);
        QVERIFY(window<navimap>().Cdrawdisplay->isEnabled());
    }

    // Another program that writes the record leaves kartovo.ini as it was:
    // the origin it wrote wins over the stale exact one, and the next exit
    // puts that origin into kartovo.ini.
    void originChangedByAnotherWriterWinsOverKartovoIni_data()
    {
        QTest::addColumn<int>("otherLat");
        QTest::addColumn<int>("otherLon");
        QTest::addColumn<double>("restoredLat");
        QTest::addColumn<double>("restoredLon");
        QTest::newRow("unchanged: exact") << 36 << 140 << 35.5522 << 139.7797;
        QTest::newRow("latitude changed") << 35 << 140 << 35.0 << 140.0;
        QTest::newRow("longitude changed") << 36 << -140 << 36.0 << -140.0;
        QTest::newRow("both changed") << 10 << 20 << 10.0 << 20.0;
    }

    void originChangedByAnotherWriterWinsOverKartovoIni()
    {
        QFETCH(int, otherLat);
        QFETCH(int, otherLon);
        QFETCH(double, restoredLat);
        QFETCH(double, restoredLon);
        startRun();
        chartState.originLat = 35.5522;
        chartState.originLon = 139.7797;
        tick(window<optionbox>().Cl[0], 1);
        endRun();

        QByteArray bytes = fileBytes();
        putInt32(bytes, 44, otherLat);
        putInt32(bytes, 48, otherLon);
        putFile(bytes);

        startRun();
        QCOMPARE(chartState.originLat, restoredLat);
        QCOMPARE(chartState.originLon, restoredLon);
        endRun();
        QCOMPARE(fileBytes().size(), 194);
        QCOMPARE(withoutApart(iniValues()), iniOrigin(restoredLat, restoredLon));
    }

    // Whether a run found kartovo.ini or not, the record it writes is the
    // same to the byte; only kartovo.ini differs.
    void recordIsTheSameWithAndWithoutKartovoIni()
    {
        startRun();
        for (int g = 0; g < 10; ++g) {
            changeGroup(g);
            tick(window<optionbox>().Cl[g], 1);
        }
        chartState.originLat = 35.5522;
        chartState.originLon = 139.7797;
        window<setting>().ckapart->setChecked(true);
        endRun();
        const QByteArray first = fileBytes();
        QCOMPARE(first.size(), 194);
        const OwnSettings own = iniValues();
        QCOMPARE(own.value("Setting/keepLabelsApart"), QStringLiteral("1"));

        startRun();
        endRun();
        QCOMPARE(fileBytes(), first);
        QCOMPARE(iniValues(), own);

        QVERIFY(QFile::remove(QString::fromLatin1(OWN_SETTINGS_FILE_NAME)));
        startRun();
        QCOMPARE(chartState.originLat, 36.0);
        QCOMPARE(value(window<setting>().ckapart), 1);
        endRun();
        QCOMPARE(fileBytes().toHex(' '), first.toHex(' '));
        QCOMPARE(iniValues(), withFirstRunBoxes(iniOrigin(36, 140)));
    }

    // A damaged block is not read: the record's origin stands. The exit keeps
    // the damaged bytes where they are, as it keeps any bytes it does not know.
    void damagedBlockIsIgnoredAndKept_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        const QByteArray sound = blockOf(35.5522, 139.7797, 1);
        QByteArray wrongMagic = sound;
        wrongMagic[1] = 'V';
        QByteArray shortLength = sound;
        shortLength[6] = 16;
        QByteArray longLength = sound;
        longLength[6] = 26;
        QTest::newRow("short") << sound.left(20);
        QTest::newRow("wrong magic") << wrongMagic;
        QTest::newRow("wrong length: 16") << shortLength;
        QTest::newRow("wrong length: 26, past the end") << longLength;
        QTest::newRow("wrong length: 26, other bytes after") << longLength + "12345678";
    }

    void damagedBlockIsIgnoredAndKept()
    {
        QFETCH(QByteArray, damaged);
        QByteArray bytes = firstRunBytes();
        putInt16(bytes, 0, 1);  // origin loaded
        putInt16(bytes, 18, 1); // navaid format loaded
        putInt32(bytes, 44, 36);
        putInt32(bytes, 48, 140);
        putFile(bytes + damaged);

        startRun();
        QCOMPARE(chartState.originLat, 36.0);
        QCOMPARE(chartState.originLon, 140.0);
        QCOMPARE(value(window<setting>().ckapart), 1);
        QVERIFY(m_run->dialogs.messages.isEmpty());
        endRun();

        const QByteArray saved = fileBytes();
        QCOMPARE(saved.left(194), bytes);
        QCOMPARE(saved.mid(194), damaged);
        QCOMPARE(withoutApart(iniValues()), iniOrigin(36, 140));
    }

    // "Keep labels apart" goes with the navaid format's "Load" and "save" boxes.
    // The boxes of the second page go with the Option rows of what they
    // change: symbols with the navaid format, hemisphere letters with the
    // values, the round bar with the scale, the fitted grid with the
    // interval.
    void optionBoxesFollowTheirRows_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("row");
        QTest::newRow("symbols") << "cksymbols"
                                 << "Setting/aeronauticalSymbols" << 9;
        QTest::newRow("hemisphere letters") << "ckhemisphere"
                                            << "Setting/hemisphereLetters" << 5;
        QTest::newRow("round scale bar") << "ckroundscale"
                                         << "Setting/roundScaleBar" << 6;
        QTest::newRow("grid fit") << "ckfitgrid"
                                  << "Setting/fitGrid" << 7;
    }

    void optionBoxesFollowTheirRows()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(int, row);
        const auto boxOf = [&box] { return window<setting>().findChild<QCheckBox*>(box); };
        startRun();
        QCOMPARE(value(boxOf()), 1);
        tick(boxOf(), 0);
        for (int g = 0; g < 10; ++g)
            tick(window<optionbox>().C[g], g == row ? 1 : 0);
        tick(window<optionbox>().Cl[row], 1);
        endRun();
        QCOMPARE(iniValues().value(key), QStringLiteral("0"));
        // Keep labels apart shares the symbols' row.
        for (const QString& other : FIRST_RUN_BOXES.keys())
            QVERIFY2(other == key || (row == 9 && other == "Setting/keepLabelsApart")
                         || !iniValues().contains(other),
                     qPrintable(other));

        startRun();
        QCOMPARE(value(boxOf()), 0);
        tick(window<optionbox>().Cl[row], 0);
        endRun();

        startRun();
        QCOMPARE(value(boxOf()), 1);
    }

    void keepLabelsApartFollowsTheNavaidFormatBoxes_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("load");
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("restored");
        QTest::newRow("ticked, loaded") << 1 << true << true << 1;
        QTest::newRow("grey, loaded") << 2 << true << true << 2;
        QTest::newRow("clear, loaded") << 0 << true << true << 0;
        QTest::newRow("clear, not loaded: ticked as at the first run") << 0 << false << true << 1;
        QTest::newRow("clear, not saved: ticked as at the first run") << 0 << true << false << 1;
    }

    void keepLabelsApartFollowsTheNavaidFormatBoxes()
    {
        QFETCH(int, left);
        QFETCH(bool, load);
        QFETCH(bool, save);
        QFETCH(int, restored);
        startRun();
        QCOMPARE(value(window<setting>().ckapart), 1);
        tick(window<setting>().ckapart, left);
        tick(window<optionbox>().Cl[9], load ? 1 : 0);
        tick(window<optionbox>().C[9], save ? 1 : 0);
        endRun();
        QCOMPARE(iniValues().value("Setting/keepLabelsApart"),
                 save ? QString::number(left) : QString());

        startRun();
        QCOMPARE(value(window<setting>().ckapart), restored);
    }

    // "Base map" follows the "Chart layers" row, whose boxes kartovo.ini
    // keeps as the record keeps the others'.
    void baseMapFollowsTheChartLayersRow_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("load");
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("restored");
        QTest::newRow("clear, loaded") << 0 << true << true << 0;
        QTest::newRow("grey, loaded") << 2 << true << true << 2;
        QTest::newRow("clear, not loaded: the first run's") << 0 << false << true << 1;
        QTest::newRow("clear, not saved: as read, ticked") << 0 << true << false << 1;
    }

    void baseMapFollowsTheChartLayersRow()
    {
        QFETCH(int, left);
        QFETCH(bool, load);
        QFETCH(bool, save);
        QFETCH(int, restored);
        startRun();
        QCOMPARE(value(window<setting>().ckbasemap), 1);
        QCOMPARE(value(window<optionbox>().Cllayers), 0);
        QCOMPARE(value(window<optionbox>().Cslayers), 1);
        tick(window<setting>().ckbasemap, left);
        tick(window<optionbox>().Cllayers, load ? 1 : 0);
        tick(window<optionbox>().Cslayers, save ? 1 : 0);
        endRun();
        const OwnSettings own = iniValues();
        QCOMPARE(own.value("Setting/baseMap"), save ? QString::number(left) : QString());
        QCOMPARE(own.value("Option/chartLayersLoad"), QString::number(load ? 1 : 0));

        startRun();
        QCOMPARE(value(window<setting>().ckbasemap), restored);
        QCOMPARE(chartState.baseMap, restored == 1);
        // The row's boxes come back whatever they say.
        QCOMPARE(value(window<optionbox>().Cllayers), load ? 1 : 0);
        QCOMPARE(value(window<optionbox>().Cslayers), save ? 1 : 0);
    }

    // A record followed by another program's bytes: they stay at byte 194
    // through a run, kartovo.ini takes the exact origin, and the next run
    // puts it back.
    void peerBytesAfterTheRecordStayWhereTheyAre()
    {
        QByteArray bytes = firstRunBytes();
        putInt16(bytes, 0, 1); // origin loaded
        putFile(bytes + "PEERDATA!!");
        startRun();
        chartState.originLat = 35.5522;
        chartState.originLon = 139.7797;
        endRun();
        QByteArray saved = fileBytes();
        QCOMPARE(saved.size(), 204);
        QCOMPARE(saved.indexOf("PEERDATA!!"), 194);
        QCOMPARE(withoutApart(iniValues()), iniOrigin(35.5522, 139.7797));

        startRun();
        QCOMPARE(chartState.originLat, 35.5522);
        QCOMPARE(chartState.originLon, 139.7797);
        endRun();
        QCOMPARE(fileBytes(), saved);
    }

    // A file of an earlier version, with its block between the record and
    // another program's bytes: the block's values come back once and move to
    // kartovo.ini, the block goes, the bytes after it move back to byte 194;
    // from then on kartovo.ini holds the values.
    void oldBlockMovesToKartovoIniOnce()
    {
        QByteArray bytes = firstRunBytes();
        putInt16(bytes, 0, 1);  // origin loaded
        putInt16(bytes, 18, 1); // navaid format loaded
        putInt32(bytes, 44, 36);
        putInt32(bytes, 48, 140);
        putFile(bytes + blockOf(35.5522, 139.7797, 1) + "PEERDATA!!");
        QVERIFY(!QFile::exists(QString::fromLatin1(OWN_SETTINGS_FILE_NAME)));

        startRun();
        QCOMPARE(chartState.originLat, 35.5522);
        QCOMPARE(chartState.originLon, 139.7797);
        QCOMPARE(value(window<setting>().ckapart), 1);
        endRun();
        const QByteArray saved = fileBytes();
        QCOMPARE(saved.left(194), bytes);
        QCOMPARE(saved.mid(194), QByteArray("PEERDATA!!"));
        QCOMPARE(iniValues(), withFirstRunBoxes(iniOrigin(35.5522, 139.7797)));

        startRun();
        QCOMPARE(chartState.originLat, 35.5522);
        QCOMPARE(value(window<setting>().ckapart), 1);
        tick(window<setting>().ckapart, 0);
        endRun();
        QCOMPARE(fileBytes(), saved);
        QCOMPARE(iniValues().value("Setting/keepLabelsApart"), QStringLiteral("0"));
    }

    // Where kartovo.ini cannot be written, the old block stays in kartovo.cfg
    // so that its values are not lost; the user is told.
    void oldBlockStaysWhileKartovoIniCannotBeWritten()
    {
        QByteArray bytes = firstRunBytes();
        putInt16(bytes, 0, 1);
        putInt32(bytes, 44, 36);
        putInt32(bytes, 48, 140);
        const QByteArray after = blockOf(35.5522, 139.7797, 1) + "PEERDATA!!";
        putFile(bytes + after);
        QVERIFY(QDir().mkdir(QString::fromLatin1(OWN_SETTINGS_FILE_NAME)));

        startRun();
        QCOMPARE(m_run->dialogs.messages.size(), 1); // it cannot be read
        QCOMPARE(chartState.originLat, 35.5522);
        endRun();
        QCOMPARE(m_run->dialogs.messages.size(), 2);
        QVERIFY2(m_run->dialogs.messages[1].text.contains(
                     QDir::current().absoluteFilePath(QString::fromLatin1(OWN_SETTINGS_FILE_NAME))),
                 qPrintable(m_run->dialogs.messages[1].text));
        QCOMPARE(fileBytes(), bytes + after);
    }

    void windowPositionsComeBackWhenClwindowIsTicked_data()
    {
        QTest::addColumn<bool>("load");
        QTest::newRow("Clwindow ticked") << true;
        QTest::newRow("Clwindow clear") << false;
    }

    void windowPositionsComeBackWhenClwindowIsTicked()
    {
        QFETCH(bool, load);
        startRun();
        std::array<QPoint, 9> designed;
        const auto windows = recordWindows();
        for (int w = 0; w < 9; ++w) {
            designed[w] =
                QPoint(int(windowLeftTwips(*windows[w])), int(windowTopTwips(*windows[w])));
            moveWindowTwips(*windows[w], 150 * (w + 1), 90 * (w + 1));
        }
        optionbox& box = window<optionbox>();
        tick(box.Cswindow, 1);
        tick(box.Clwindow, load ? 1 : 0);
        endRun();

        // Top then Left of each window, in the record's order.
        const QByteArray bytes = fileBytes();
        for (int w = 0; w < 9; ++w) {
            QCOMPARE(int32At(bytes, 122 + 8 * w), 90 * (w + 1));
            QCOMPARE(int32At(bytes, 122 + 8 * w + 4), 150 * (w + 1));
        }

        startRun();
        // The positions wait for the windows: each gets its own as it is
        // loaded.
        QVERIFY(!isLoaded<axisinput>());
        QVERIFY(!isLoaded<Filedialog>());
        QVERIFY(!isLoaded<drawbox>());
        QVERIFY(!isLoaded<optionbox>());
        QVERIFY(!isLoaded<ndblist>());
        const auto again = recordWindows();
        for (int w = 0; w < 9; ++w) {
            const QPoint expected = load ? QPoint(150 * (w + 1), 90 * (w + 1)) : designed[w];
            QCOMPARE(windowLeftTwips(*again[w]), double(expected.x()));
            QCOMPARE(windowTopTwips(*again[w]), double(expected.y()));
        }
    }

    // A "Load" box ticked for a group that no run ever saved puts back the
    // zeros of the record: window positions at the screen's top-left corner.
    void loadOfAGroupNeverSavedRestoresZeros()
    {
        startRun();
        optionbox& box = window<optionbox>();
        tick(box.C[9], 0);
        tick(box.Cl[9], 1);
        tick(box.Cswindow, 0);
        tick(box.Clwindow, 1);
        restart();

        setting& s = window<setting>();
        for (QCheckBox* check : {s.ckapt, s.ckvor, s.ckndb})
            QCOMPARE(value(check), 0);
        for (QLineEdit* field :
             {s.llapt, s.llvor, s.llndb, s.laapt, s.lavor, s.landb, s.fsapt, s.fsvor, s.fsndb})
            QCOMPARE(field->text(), " 0");
        for (QWidget* w : recordWindows()) {
            QCOMPARE(windowLeftTwips(*w), 0.0);
            QCOMPARE(windowTopTwips(*w), 0.0);
        }
    }

    void optionWindowShowsTheBoxesLeftAtExit()
    {
        startRun();
        optionbox& box = window<optionbox>();
        std::array<int, 22> left;
        for (int i = 0; i < 10; ++i) {
            left[i] = i % 2;
            left[11 + i] = i % 3 == 0 ? 1 : 0;
        }
        left[11 + 4] = 2; // grey: kept as it is, and not counted as set
        left[10] = 0;
        left[21] = 1;
        for (int i = 0; i < 10; ++i) {
            tick(box.Cl[i], left[i]);
            tick(box.C[i], left[11 + i]);
        }
        tick(box.Clwindow, left[10]);
        tick(box.Cswindow, left[21]);

        for (int run = 0; run < 2; ++run) {
            restart();
            optionbox& again = window<optionbox>();
            for (int i = 0; i < 10; ++i) {
                QCOMPARE(value(again.Cl[i]), left[i]);
                QCOMPARE(value(again.C[i]), left[11 + i]);
            }
            QCOMPARE(value(again.Clwindow), left[10]);
            QCOMPARE(value(again.Cswindow), left[21]);
        }
    }

    // Values outside their lists restore nothing for their control.
    void valuesOutsideTheirListsRestoreNothing()
    {
        QByteArray bytes = firstRunBytes();
        putInt16(bytes, 0, 5); // Load flag of group 0: not a box value
        putInt16(bytes, 2, 1); // group 1 loaded, with kind code 3
        putInt16(bytes, 52, 3);
        putInt16(bytes, 8, 1); // group 4 loaded, with origin position 9
        putInt16(bytes, 82, 9);
        putInt16(bytes, 10, 1); // group 5 loaded, two edge boxes out of range
        putInt16(bytes, 84, 7);
        putInt16(bytes, 86, -1);
        putInt16(bytes, 88, 0);
        putInt16(bytes, 14, 1); // group 7 loaded, index 4
        putInt16(bytes, 94, 4);
        putInt16(bytes, 16, 1); // group 8 loaded, index -1
        putInt16(bytes, 96, -1);
        putInt16(bytes, 20, 2);      // Clwindow grey: not set
        putInt16(bytes, 26, 3);      // C(2) out of range
        putInt16(bytes, 44, 0x1234); // an origin that must not come back
        putFile(bytes);

        startRun();
        const optionbox& box = window<optionbox>();
        QCOMPARE(value(box.Cl[0]), 0);
        QCOMPARE(value(box.C[2]), 1);
        QCOMPARE(value(box.Clwindow), 2);
        QCOMPARE(chartState.originLat, 0.0);
        QVERIFY(window<Filedialog>().Oairport->isChecked());
        const setting& s = window<setting>();
        QVERIFY(s.ocenter->isChecked());
        QCOMPARE(value(s.Ckright), 1);
        QCOMPARE(value(s.Cktop), 1);
        QCOMPARE(value(s.Ckleft), 0); // in range: restored
        QVERIFY(s.Olineint[0]->isChecked());
        QVERIFY(s.Oauxdiv[0]->isChecked());
        QCOMPARE(chartState.gridStepDeg, std::int16_t(1));
        QCOMPARE(chartState.auxDivision, std::int16_t(1));
        QCOMPARE(windowLeftTwips(window<navimap>()), 1050.0);
        endRun();

        // The boxes as they stood go back into the file.
        const QByteArray saved = fileBytes();
        QCOMPARE(int16At(saved, 0), std::int16_t(0));
        QCOMPARE(int16At(saved, 26), std::int16_t(1));
    }

    void shortFileReadsAsFarAsItGoesAndIsWrittenWhole()
    {
        // A record that loads every group, cut after the first symbol box.
        QByteArray bytes = firstRunBytes();
        for (int i = 0; i < 10; ++i)
            putInt16(bytes, 2 * i, 1);
        putInt16(bytes, 44, 12);
        putInt16(bytes, 48, 34);
        putInt16(bytes, 94, 1);
        putFile(bytes.left(100));

        startRun();
        QCOMPARE(chartState.originLat, 12.0);
        QCOMPARE(chartState.originLon, 34.0);
        QCOMPARE(chartState.heightDeg, 10.0);
        QCOMPARE(chartState.gridStepDeg, std::int16_t(2));
        const setting& s = window<setting>();
        QCOMPARE(value(s.ckapt), 1);
        QCOMPARE(value(s.ckvor), 0); // past the end: zero
        QCOMPARE(s.llapt->text(), " 0");
        QVERIFY(m_run->dialogs.messages.isEmpty());
        endRun();

        QCOMPARE(fileBytes().size(), 194);
    }

    void longFileKeepsItsTailThroughARun()
    {
        const QByteArray tail("\x01\x02 kept as it is \xFF", 18);
        QByteArray bytes = firstRunBytes();
        putInt16(bytes, 0, 1);
        putInt16(bytes, 44, 7);
        putFile(bytes + tail);

        startRun();
        QCOMPARE(chartState.originLat, 7.0);
        chartState.originLat = 8;
        endRun();

        // Another program's bytes stay right after the record.
        const QByteArray saved = fileBytes();
        QCOMPARE(saved.size(), 194 + tail.size());
        QCOMPARE(saved.mid(194), tail);
        QCOMPARE(int32At(saved, 44), 8);
    }

    // A number beyond a 16-bit field is clamped to it; the rest is saved as usual.
    void numbersBeyondAFieldAreClamped()
    {
        startRun();
        Filedialog& f = window<Filedialog>();
        setting& s = window<setting>();
        f.Tidopos->setText("123456789");
        s.llapt->setText("99999");
        // Typed, and the program closed before the field was left, which
        // would make it -90.
        showWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.lavor->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s.lavor, QStringLiteral("-70000"));
        s.fsndb->setText("7");
        chartState.originLat = 1e12;
        chartState.originLon = 45;
        endRun();

        const QByteArray saved = fileBytes();
        QCOMPARE(saved.size(), 194);
        QCOMPARE(int16At(saved, 56), std::int16_t(32767));
        QCOMPARE(int16At(saved, 58), std::int16_t(2));
        QCOMPARE(int16At(saved, 104), std::int16_t(32767));
        QCOMPARE(int16At(saved, 112), std::int16_t(-32768));
        QCOMPARE(int16At(saved, 120), std::int16_t(7));
        QCOMPARE(int32At(saved, 44), qint32(2147483647));
        QCOMPARE(int32At(saved, 48), qint32(45));
        QVERIFY(m_run->dialogs.messages.isEmpty());
    }

    // A file that cannot be written is reported, naming it and the reason, and
    // the program still closes.
    void fileThatCannotBeWrittenIsReportedAndTheProgramCloses()
    {
        QVERIFY(QDir().mkdir(settingsFileName));
        const QString shown = QDir::current().absoluteFilePath(settingsFileName);

        startRun();
        QCOMPARE(m_run->dialogs.messages.size(), 1); // it cannot be read either
        QVERIFY2(m_run->dialogs.messages[0].text.contains(shown),
                 qPrintable(m_run->dialogs.messages[0].text));
        QCOMPARE(value(window<optionbox>().C[0]), 1); // defaults stand

        window<setting>();
        QVERIFY(window<navimap>().close());
        QCOMPARE(m_run->dialogs.messages.size(), 2);
        const QString text = m_run->dialogs.messages[1].text;
        QVERIFY2(text.contains(shown) && text.contains("directory"), qPrintable(text));
        QVERIFY(!isLoaded<setting>());
        QVERIFY(!isLoaded<optionbox>());
        QVERIFY(QFileInfo(settingsFileName).isDir());
        delete &window<navimap>();
    }
};

QTEST_MAIN(SettingsRestartTest)
#include "test_restart.moc"
