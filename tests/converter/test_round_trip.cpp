// The converter's lines, imported by the chart program's import window with
// its default settings, give back every station: latitude and longitude to
// the second, and the name as the first line of the label.

#include "converter/scenery_conversion.h"
#include "converter/scenery_file.h"
#include "converter/scenery_text_output.h"
#include "navdata/filedialog.h"
#include "navdata/listbox.h"
#include "navdata/picklist.h"
#include "numtext/numtext.h"
#include "scenery_writer.h"
#include "shell/activation.h"
#include "shell/windowregistry.h"
#include "tests/shell/fakedialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanup() { unloadWindows(); }

    void importGivesBackEveryStation()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir::setCurrent(dir.path());

        // One station of each kind, on both hemispheres and both sides of 180.
        SceneryWriter w;
        w.beginVorIlsList(10);
        w.vor(w.lat(35.5125), w.lon(139.75), "ALPHA");
        w.ils(w.lat(-33.9461), w.lon(151.1772), "ILS SYDNEY");
        w.end();
        w.beginAirportList("AREA");
        w.airport(w.airportLat(51.4775), w.airportLon(359.5386), 83 * 256 / 3.28, 16384, "CHARLIE");
        w.end();
        w.beginNdbList();
        w.ndb(0x0345, 5, w.lat(-12.25), w.lon(200.125), "BRAVO");
        w.end();

        QFile scenery(QStringLiteral("stations.bgl"));
        QVERIFY(scenery.open(QIODevice::WriteOnly));
        scenery.write(w.bytes);
        scenery.close();

        const SceneryKinds all =
            SceneryKind::Vor | SceneryKind::Ils | SceneryKind::Airport | SceneryKind::Ndb;
        QList<SceneryRecord> stations;
        decodeSceneryFile(w.bytes, all, [&](const SceneryRecord& r) { stations.append(r); });
        QCOMPARE(stations.size(), 4);

        SceneryTextOutput output(QStringLiteral("stations.txt"));
        QVERIFY(output.open(SceneryTextOutput::Mode::Overwrite));
        convertSceneryFile(QStringLiteral("stations.bgl"), all, output);
        QVERIFY(output.finish());

        FakeDialogs answers;
        answers.openAnswers << dir.filePath(QStringLiteral("stations.txt"));
        Filedialog& import = window<Filedialog>();
        QTest::mouseClick(import.Cfileopen, Qt::LeftButton);

        airportlist& target = window<airportlist>();
        QCOMPARE(target.List1[0]->count(), stations.size());
        for (int i = 0; i < stations.size(); ++i) {
            const SceneryRecord& station = stations[i];
            const double lat = leadingNumber(target.List1[1]->text(i));
            const double lon = leadingNumber(target.List1[2]->text(i));
            // Minutes and seconds are cut, never rounded: the text lies at most
            // one second short of the station, on the side of the equator.
            QVERIFY2(
                std::abs(std::abs(lat) - std::abs(station.latitude)) < 1.0 / 3600,
                qPrintable(QStringLiteral("%1: %2 vs %3").arg(i).arg(lat).arg(station.latitude)));
            QVERIFY2(
                std::abs(lon - station.longitude) < 1.0 / 3600,
                qPrintable(QStringLiteral("%1: %2 vs %3").arg(i).arg(lon).arg(station.longitude)));
            QCOMPARE(lat < 0, station.latitude < 0);
            const QString firstLine =
                target.List1[0]->text(i).split(QStringLiteral("\r\n")).first();
            QCOMPARE(firstLine.toLatin1(), station.name);
        }
    }
};

QTEST_MAIN(TestRoundTrip)
#include "test_round_trip.moc"
