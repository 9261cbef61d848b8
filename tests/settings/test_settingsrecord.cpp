// The record's byte layout, checked against byte tables written out here, not
// against the program's own packing.

#include "settings/settingsrecord.h"

#include <QTest>
#include <cstring>
#include <limits>

namespace {

// A record in which every field holds a value of its own, so that a field
// written at another field's offset shows.
SettingsRecord distinctRecord()
{
    SettingsRecord r;
    // The high byte tells the array and the low byte the index: loadFlags[3] is 0x0103 and
    // saveFlags[3] is 0x0203, so swapped arrays, shifted entries and swapped bytes all show. The
    // loop runs to SETTINGS_GROUP_COUNT, while distinctBytes() counts to a plain 10; the two must
    // agree.
    for (int i = 0; i < SETTINGS_GROUP_COUNT; ++i) {
        r.loadFlags[i] = std::int16_t(0x0100 + i);
        r.saveFlags[i] = std::int16_t(0x0200 + i);
    }
    // The windows flags carry on the count of the ten entries before them, 0x0109 and 0x0209, as
    // they lie right behind them at offsets 20 and 42.
    r.loadWindowsFlag = 0x010A;
    r.saveWindowsFlag = 0x020A;
    // A negative value checks that the sign reaches the upper bytes of a 32-bit field; the four
    // different bytes of the longitude check their order.
    r.originLat = -35;
    r.originLon = 0x01020304;
    r.importKind = 0x0301;
    r.delimiter = 0x0302;
    r.latPosition = 0x0303;
    r.lonPosition = 0x0304;
    r.fieldCount = -2;
    // 10.0 has mostly zero bytes; -0.1 has no exact binary form, so its sign bit and all eight of
    // its bytes count.
    r.heightDeg = 10.0;
    r.widthDeg = -0.1;
    r.heightUnit = 0x0401;
    r.widthUnit = 0x0402;
    r.originPosition = 0x0501;
    r.edgeRight = 0x0601;
    r.edgeTop = 0x0602;
    r.edgeLeft = 0x0603;
    r.edgeBottom = 0x0604;
    r.scaleBar = 0x0701;
    r.lineInterval = 0x0801;
    r.auxDivision = 0x0901;
    r.symbols = {0x0A01, 0x0A02, 0x0A03};
    r.leaderLengths = {0x0B01, 0x0B02, 0x0B03};
    // The lowest 16-bit value, -32768, is stored as 00 80, the sign bit alone.
    r.leaderAngles = {30, -30, std::numeric_limits<std::int16_t>::min()};
    r.fontSizes = {0x0D01, 0x0D02, 0x0D03};
    // Both numbers need 32 bits: window 0 holds 0x10011, which would lose its upper half in 16
    // bits, and -1, which needs its sign carried through.
    for (int w = 0; w < SETTINGS_WINDOW_COUNT; ++w)
        r.windows[w] = {0x10000 * (w + 1) + 0x11, -(w + 1)};
    return r;
}

// The same record as bytes, offset by offset.
QByteArray distinctBytes()
{
    // The size is 122 bytes of single fields and 9 windows of 8 bytes each. The calls below write
    // each of the 194 bytes once, so no zero of the fill is left to hide a gap.
    QByteArray b(194, '\0');
    // `offset` is the lambda's own copy, so one call writes its bytes one after the other from
    // there. Numbers are listed lowest byte first.
    auto set = [&b](int offset, std::initializer_list<unsigned char> bytes) {
        for (unsigned char c : bytes)
            b[offset++] = char(c);
    };
    // The load flags start at 0 and the save flags at 22, with the load windows flag between them
    // at 20. For i = 3 the bytes 03 01 go to offset 6 and 03 02 to offset 28.
    for (int i = 0; i < 10; ++i) {
        set(2 * i, {(unsigned char)i, 0x01});
        set(22 + 2 * i, {(unsigned char)i, 0x02});
    }
    set(20, {0x0A, 0x01});
    set(42, {0x0A, 0x02});
    set(44, {0xDD, 0xFF, 0xFF, 0xFF}); // -35
    set(48, {0x04, 0x03, 0x02, 0x01});
    set(52, {0x01, 0x03});
    set(54, {0x02, 0x03});
    set(56, {0x03, 0x03});
    set(58, {0x04, 0x03});
    set(60, {0xFE, 0xFF});                                     // -2
    set(62, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40}); // 10.0
    set(70, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0xBF}); // -0.1
    set(78, {0x01, 0x04});
    set(80, {0x02, 0x04});
    set(82, {0x01, 0x05});
    set(84, {0x01, 0x06});
    set(86, {0x02, 0x06});
    set(88, {0x03, 0x06});
    set(90, {0x04, 0x06});
    set(92, {0x01, 0x07});
    set(94, {0x01, 0x08});
    set(96, {0x01, 0x09});
    set(98, {0x01, 0x0A, 0x02, 0x0A, 0x03, 0x0A});
    set(104, {0x01, 0x0B, 0x02, 0x0B, 0x03, 0x0B});
    set(110, {0x1E, 0x00, 0xE2, 0xFF, 0x00, 0x80}); // 30, -30, -32768
    set(116, {0x01, 0x0D, 0x02, 0x0D, 0x03, 0x0D});
    // For w = 2, n is 3: 0x00030011 goes to offset 138 as 11 00 03 00, and -3 to offset 142 as FD
    // FF FF FF, where FD is 0x100 - 3.
    for (int w = 0; w < 9; ++w) {
        const unsigned char n = (unsigned char)(w + 1);
        set(122 + 8 * w, {0x11, 0x00, n, 0x00});                              // 0x10000 * n + 0x11
        set(122 + 8 * w + 4, {(unsigned char)(0x100 - n), 0xFF, 0xFF, 0xFF}); // -n
    }
    return b;
}

// An extension block whose fields hold values of their own, and its bytes.
SettingsExtension distinctExtension()
{
    // The two doubles are those of distinctRecord(), so their bytes can be compared with the table
    // there.
    return {10.0, -0.1, 0x0102};
}

QByteArray distinctBlock()
{
    // The header takes 8 bytes: 4 of magic word, 2 of version and 2 of length. The length counts
    // only the fields, 8 + 8 + 2 = 18, so the whole block is 26 bytes.
    return QByteArray::fromHex("4b765874"         // "KvXt"
                               "0100"             // version 1
                               "1200"             // 18 bytes of fields
                               "0000000000002440" // 10.0
                               "9a9999999999b9bf" // -0.1
                               "0201");           // 0x0102
}

} // namespace

// A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name once
// for each row.
class SettingsRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void packsEveryFieldAtItsOffset()
    {
        const QByteArray packed = packSettingsRecord(distinctRecord());
        QCOMPARE(packed.size(), 194);
        const QByteArray expected = distinctBytes();
        // The size was compared first, and a failed QCOMPARE leaves the test, so no index here is
        // past the end. Going byte by byte names the offset that differs.
        for (int i = 0; i < 194; ++i)
            QVERIFY2(packed[i] == expected[i], qPrintable(QStringLiteral("byte %1: %2, expected %3")
                                                              .arg(i)
                                                              .arg(quint8(packed[i]))
                                                              .arg(quint8(expected[i]))));
    }

    void unpacksEveryFieldFromItsOffset()
    {
        QVERIFY(unpackSettingsRecord(distinctBytes()) == distinctRecord());
    }

    void fieldsTileTheRecord()
    {
        // In offset order, each field starts where the one before it ends,
        // holds whole 2-, 4- or 8-byte values, and the last ends with the record.
        qsizetype next = 0;
        // The list itself must be in offset order, as `next` is carried from one field to the
        // following one. A field at 0 of width 2 and count 10 would put it at 20.
        for (const SettingsRecordField& f : settingsRecordFields()) {
            QVERIFY2(
                f.offset == next,
                qPrintable(QStringLiteral("field at %1, expected at %2").arg(f.offset).arg(next)));
            QVERIFY2(
                f.width == 2 || f.width == 4 || f.width == 8,
                qPrintable(QStringLiteral("field at %1 is %2 wide").arg(f.offset).arg(f.width)));
            // An empty field would leave `next` where it was and pass the offset check unseen.
            QVERIFY2(f.count > 0, qPrintable(QStringLiteral("field at %1 is empty").arg(f.offset)));
            next = f.offset + qsizetype(f.width) * f.count;
        }
        QCOMPARE(next, qsizetype(194));
    }

    void shortTextReadsAsFarAsItGoesRestZero()
    {
        // 46 bytes: the flags, then the first two bytes of the latitude.
        const SettingsRecord r = unpackSettingsRecord(distinctBytes().left(46));
        QCOMPARE(r.loadFlags[9], std::int16_t(0x0109));
        QCOMPARE(r.saveWindowsFlag, std::int16_t(0x020A));
        // Only DD FF of the four bytes is there, which gives 65501 and not -35: the sign is not
        // extended from a cut value.
        QCOMPARE(r.originLat, std::int32_t(0xFFDD)); // upper bytes missing, so zero
        // With the fields that were reached set back to zero, one comparison covers all the
        // others, those added to the record later too.
        SettingsRecord rest = r;
        rest.loadFlags = {};
        rest.saveFlags = {};
        rest.loadWindowsFlag = rest.saveWindowsFlag = 0;
        rest.originLat = 0;
        QVERIFY(rest == SettingsRecord{});

        QVERIFY(unpackSettingsRecord(QByteArray()) == SettingsRecord{});
    }

    void longTextReadsOnlyTheRecord()
    {
        QByteArray bytes = distinctBytes();
        // The filler is not zero, so a read past byte 194 would have something to pick up.
        bytes.append(QByteArray(30, '\x7F'));
        QVERIFY(unpackSettingsRecord(bytes) == distinctRecord());
    }

    void packsTheBlockHeaderThenItsFields()
    {
        // Compared as spaced hex text, so that a failure prints readable bytes.
        QCOMPARE(packSettingsExtension(distinctExtension()).toHex(' '), distinctBlock().toHex(' '));
        QCOMPARE(packSettingsExtension(distinctExtension()).size(), SETTINGS_EXTENSION_SIZE);
    }

    void blockFieldsTileTheBlock()
    {
        // Block offsets count from the first field, not from the magic word, so the tiling starts
        // at 0 and the header is not part of the sum.
        qsizetype next = 0;
        for (const SettingsExtensionField& f : settingsExtensionFields()) {
            QCOMPARE(f.offset, next);
            next = f.offset + qsizetype(f.width) * f.count;
        }
        QCOMPARE(next, SETTINGS_EXTENSION_FIELDS_SIZE);
    }

    // What follows the record, read as a block: `size` is the bytes a sound
    // block takes, 0 for none.
    void blockIsReadOnlyWhenSound_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("size");
        const QByteArray block = distinctBlock();
        // Works on a copy, so each row differs from the sound block in the named byte only. Byte 4
        // is the low byte of the version, and bytes 6 and 7 are the length, low byte first.
        const auto changed = [&block](int at, char byte) {
            QByteArray b = block;
            b[at] = byte;
            return b;
        };
        QTest::newRow("the block") << block << 26;
        QTest::newRow("the block, then other bytes") << block + "more" << 26;
        QTest::newRow("nothing") << QByteArray() << 0;
        QTest::newRow("filler bytes 0x7F") << QByteArray(30, '\x7F') << 0;
        QTest::newRow("zeros") << QByteArray(30, '\0') << 0;
        QTest::newRow("short: the header alone") << block.left(8) << 0;
        QTest::newRow("short: a byte missing") << block.chopped(1) << 0;
        QTest::newRow("short: in the magic word") << block.left(3) << 0;
        QTest::newRow("wrong magic") << changed(3, 'T') << 0;
        QTest::newRow("version 0") << changed(4, 0) << 0;
        QTest::newRow("wrong length: 17") << changed(6, 17) << 0;
        // The added "x" supplies the 19th byte, so the row is refused for its length and not for
        // missing data.
        QTest::newRow("wrong length: 19 for version 1") << changed(6, 19) + "x" << 0;
        // A high byte of 1 makes the length 0x0112, which is 274, with only 18 bytes behind the
        // header.
        QTest::newRow("wrong length: past the end") << changed(7, 1) << 0;
        // A later version may append fields: 8 + 20 = 28 bytes are taken, "ab" included, while
        // "more" stays outside. The fields of version 1 are still read from the front.
        QByteArray newer = changed(4, 7);
        newer[6] = 20;
        QTest::newRow("newer version, 2 bytes longer") << newer + "ab" + "more" << 28;
        QTest::newRow("newer version, as long as ours") << changed(4, 7) << 26;
        // A later version may be longer but not shorter than the 18 bytes of version 1.
        newer[6] = 17;
        QTest::newRow("newer version, fields of version 1 cut") << newer << 0;
    }

    void blockIsReadOnlyWhenSound()
    {
        QFETCH(QByteArray, after);
        QFETCH(int, size);
        const SettingsExtensionRead read = unpackSettingsExtension(after);
        QCOMPARE(read.size, qsizetype(size));
        QCOMPARE(read.extension.has_value(), size > 0);
        if (read.extension)
            QVERIFY(*read.extension == distinctExtension());
    }

    void exactOriginFitsOnlyWhereItRoundsToTheRecord_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("recordLat");
        QTest::addColumn<int>("recordLon");
        QTest::addColumn<bool>("fits");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("Tokyo") << 35.5522 << 139.7797 << 36 << 140 << true;
        QTest::newRow("latitude changed") << 35.5522 << 139.7797 << 35 << 140 << false;
        QTest::newRow("longitude changed") << 35.5522 << 139.7797 << 36 << 139 << false;
        // Ties go to the even neighbour, so 34.5 fits 34 and -2.5 fits -2; the next row holds the
        // results of rounding away from zero, which must not fit.
        QTest::newRow("halves to even") << 34.5 << -2.5 << 34 << -2 << true;
        QTest::newRow("halves not away from zero") << 34.5 << -2.5 << 35 << -3 << false;
        QTest::newRow("south and west") << -33.9461 << -151.1772 << -34 << -151 << true;
        QTest::newRow("whole degrees") << 0.0 << 0.0 << 0 << 0 << true;
        // The record holds the number that the conversion gives for such a value, see
        // wholeNumbersForTheFields_data(), and still the origin must not fit. The same goes for
        // the two clamped rows.
        QTest::newRow("not a number, record 0") << nan << 0.0 << 0 << 0 << false;
        QTest::newRow("infinite, record clamped") << inf << 0.0 << 2147483647 << 0 << false;
        QTest::newRow("beyond 32 bits, record clamped") << 1e12 << 0.0 << 2147483647 << 0 << false;
    }

    void exactOriginFitsOnlyWhereItRoundsToTheRecord()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, recordLat);
        QFETCH(int, recordLon);
        QFETCH(bool, fits);
        SettingsRecord record;
        record.originLat = recordLat;
        record.originLon = recordLon;
        QCOMPARE(exactOriginFitsRecord({lat, lon, 0}, record), fits);
    }

    void wholeNumbersForTheFields_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("int16");
        QTest::addColumn<qint64>("int32");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("half down to even") << 34.5 << 34 << qint64(34);
        QTest::newRow("half up to even") << 35.5 << 36 << qint64(36);
        QTest::newRow("negative half") << -2.5 << -2 << qint64(-2);
        QTest::newRow("int16 top") << 32767.4 << 32767 << qint64(32767);
        // The tie rounds up to the even 32768, which the 32-bit field holds and the 16-bit field
        // clamps to 32767. In the row before, 32767.4 rounds down and needs no clamping.
        QTest::newRow("just past int16 top") << 32767.5 << 32767 << qint64(32768);
        QTest::newRow("far below int16") << -40000.0 << -32768 << qint64(-40000);
        QTest::newRow("huge") << 1e300 << 32767 << qint64(2147483647);
        QTest::newRow("huge negative") << -1e300 << -32768 << qint64(-2147483648LL);
        QTest::newRow("infinite") << inf << 32767 << qint64(2147483647);
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0 << qint64(0);
    }

    void wholeNumbersForTheFields()
    {
        QFETCH(double, x);
        QFETCH(int, int16);
        QFETCH(qint64, int32);
        QCOMPARE(int(toRecordInt16(x)), int16);
        QCOMPARE(qint64(toRecordInt32(x)), int32);
    }
};

// No application object is made, as the tests handle only bytes and numbers.
QTEST_APPLESS_MAIN(SettingsRecordTest)
#include "test_settingsrecord.moc"
