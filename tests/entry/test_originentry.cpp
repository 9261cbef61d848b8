// The hemisphere and west rules of the coordinate window as plain functions:
// a stored origin as the window shows it, and a shown one as stored.

#include "entry/originentry.h"

#include <QTest>

// Checks the conversion between a stored origin (signed latitude, longitude counted eastward up to
// 360) and a shown one (unsigned degrees with a north or east flag), and the limits put on typed
// degrees. Qt Test calls each _data slot first and then its partner once per row, so a QFETCH must
// repeat the column's name and type exactly. The rows share no state.
class OriginEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void typedNumbersAreLimited_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("above both limits") << 200.0 << 90.0 << 180.0;
        // 95 tells the two limits apart: it is cut to 90 as a latitude but stays 95 as a
        // longitude.
        QTest::newRow("between the limits") << 95.0 << 90.0 << 95.0;
        QTest::newRow("within both") << 35.123456 << 35.123456 << 35.123456;
        QTest::newRow("nothing typed") << 0.0 << 0.0 << 0.0;
    }

    void typedNumbersAreLimited()
    {
        QFETCH(double, typed);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QCOMPARE(limitedLatitude(typed), lat);
        QCOMPARE(limitedLongitude(typed), lon);
    }

    void shownOriginIsStored_data()
    {
        QTest::addColumn<double>("latDegrees");
        QTest::addColumn<bool>("north");
        QTest::addColumn<double>("lonDegrees");
        QTest::addColumn<bool>("east");
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::newRow("north and east") << 35.5 << true << 139.75 << true << 35.5 << 139.75;
        // South only changes the sign, while west counts on eastward: 360 - 139.75 = 220.25.
        QTest::newRow("south and west") << 35.5 << false << 139.75 << false << -35.5 << 220.25;
        // Plain subtraction would store 360 - 0 = 360, so zero west needs its own handling.
        QTest::newRow("west 0 is 0, not 360") << 10.0 << true << 0.0 << false << 10.0 << 0.0;
        QTest::newRow("east 180") << 0.0 << true << 180.0 << true << 0.0 << 180.0;
        // 360 - 180 = 180, so both letters give the same stored value and the west flag is lost in
        // storing.
        QTest::newRow("west 180 is east 180") << 0.0 << true << 180.0 << false << 0.0 << 180.0;
        QTest::newRow("west 90") << 0.0 << true << 90.0 << false << 0.0 << 270.0;
        QTest::newRow("south 90") << 90.0 << false << 0.0 << true << -90.0 << 0.0;
    }

    void shownOriginIsStored()
    {
        QFETCH(double, latDegrees);
        QFETCH(bool, north);
        QFETCH(double, lonDegrees);
        QFETCH(bool, east);
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        QCOMPARE(originLatitude({latDegrees, north}), originLat);
        QCOMPARE(originLongitude({lonDegrees, east}), originLon);
    }

    void storedOriginIsShown_data()
    {
        QTest::addColumn<double>("originLat");
        QTest::addColumn<double>("originLon");
        QTest::addColumn<double>("latDegrees");
        QTest::addColumn<bool>("north");
        QTest::addColumn<double>("lonDegrees");
        QTest::addColumn<bool>("east");
        // Needed beside originLon because 360 does not survive the round trip; it comes back as 0.
        QTest::addColumn<double>("storedAgainLon");
        QTest::newRow("north and east")
            << 35.5 << 139.75 << 35.5 << true << 139.75 << true << 139.75;
        QTest::newRow("south and west")
            << -35.5 << 220.25 << 35.5 << false << 139.75 << false << 220.25;
        QTest::newRow("equator and Greenwich are north and east")
            << 0.0 << 0.0 << 0.0 << true << 0.0 << true << 0.0;
        QTest::newRow("180 is east") << 10.0 << 180.0 << 10.0 << true << 180.0 << true << 180.0;
        QTest::newRow("just past 180 is west")
            << 10.0 << 180.25 << 10.0 << true << 179.75 << false << 180.25;
        // A pick-list entry at 0 degrees west is stored as 360.
        QTest::newRow("360 is west 0, stored again as 0")
            << 10.0 << 360.0 << 10.0 << true << 0.0 << false << 0.0;
    }

    void storedOriginIsShown()
    {
        QFETCH(double, originLat);
        QFETCH(double, originLon);
        QFETCH(double, latDegrees);
        QFETCH(bool, north);
        QFETCH(double, lonDegrees);
        QFETCH(bool, east);
        QFETCH(double, storedAgainLon);
        const LatitudeEntry lat = latitudeEntry(originLat);
        const LongitudeEntry lon = longitudeEntry(originLon);
        QCOMPARE(lat.degrees, latDegrees);
        QCOMPARE(lat.north, north);
        QCOMPARE(lon.degrees, lonDegrees);
        QCOMPARE(lon.east, east);
        // The entries just produced are fed back in, so the two directions are checked against
        // each other: 180.25 shows as 179.75 west, and 360 - 179.75 gives 180.25 again.
        QCOMPARE(originLatitude(lat), originLat);
        QCOMPARE(originLongitude(lon), storedAgainLon);
    }
};

// The functions need no window or event loop, so no application object is created.
QTEST_APPLESS_MAIN(OriginEntryTest)
#include "test_originentry.moc"
