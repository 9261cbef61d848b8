// The magnetic model against the test values published with the World
// Magnetic Model 2025, and the reading of its coefficient file.

#include "render/magneticmodel.h"

#include <QFile>
#include <QTest>

// Checks the model through its public calls: load and declination against a table of reference
// values, parse against texts damaged in memory, and decimalYear against fractions worked out by
// hand. Qt Test runs the _data method first, then calls damagedFilesAreRefused once for each row
// it added. The tests share no state, so they can run alone or in any order.
class TestMagneticModel : public QObject
{
    Q_OBJECT

private slots:
    void publishedTestValues();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void decimalYears();
};

void TestMagneticModel::publishedTestValues()
{
    QString error;
    const std::optional<MagneticModel> model =
        MagneticModel::load(QStringLiteral(KARTOVO_DATA_DIR "/wmm2025.cof"), &error);
    // A failed check returns from the test, so the empty optional is not dereferenced below.
    QVERIFY2(model, qPrintable(error));
    QCOMPARE(model->epoch(), 2025.0);
    QVERIFY(model->validAt(2027.5));
    QVERIFY(!model->validAt(2024.9));
    QVERIFY(!model->validAt(2030.1));

    QFile values(QStringLiteral(KARTOVO_TEST_DATA_DIR "/wmm2025-test-values.csv"));
    QVERIFY(values.open(QIODevice::ReadOnly));
    values.readLine(); // the header
    int rows = 0;
    while (!values.atEnd()) {
        // A blank line, even at the end of the table, splits into one empty field and fails the
        // count below.
        const QList<QByteArray> f = values.readLine().trimmed().split(',');
        QCOMPARE(f.size(), 5);
        const double date = f[0].toDouble(), height = f[1].toDouble(), lat = f[2].toDouble(),
                     lon = f[3].toDouble(), expected = f[4].toDouble();
        const double got = model->declination(lat, lon, height, date);
        // The published values have two decimals.
        if (std::abs(got - expected) > 0.01 + 1e-9)
            QFAIL(qPrintable(QStringLiteral("%1 N %2 E %3 km %4: %5, published %6")
                                 .arg(lat)
                                 .arg(lon)
                                 .arg(height)
                                 .arg(date)
                                 .arg(got, 0, 'f', 4)
                                 .arg(expected)));
        // The same point given as a longitude east from 0 to 360.
        QCOMPARE(model->declination(lat, lon < 0 ? lon + 360 : lon, height, date), got);
        ++rows;
    }
    // Without this count an empty or shortened table would pass with few or no values compared.
    QCOMPARE(rows, 100);
}

void TestMagneticModel::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QFile file(QStringLiteral(KARTOVO_DATA_DIR "/wmm2025.cof"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    QTest::newRow("empty") << QByteArray() << "the first line gives no epoch";
    QTest::newRow("no epoch") << QByteArray("WMM-2025\n") << "the first line gives no epoch";
    QByteArray missing = whole;
    // The number of lines stays the same: the term 5, 3 becomes a second 5, 2, so counting lines
    // would not reveal the loss.
    missing.replace("  5  3", "  5  2");
    QTest::newRow("a term missing") << missing << "the term n = 5, m = 3 is missing";
    QByteArray cut = whole.left(whole.indexOf(" 12  0"));
    QTest::newRow("cut short") << cut << "the term n = 12, m = 0 is missing";
    QByteArray garbled = whole;
    garbled.replace("  2  1", "  2  x");
    QTest::newRow("garbled") << garbled << "line 5 is not a term of degree 1 to 12";
}

void TestMagneticModel::damagedFilesAreRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!MagneticModel::parse(text, &error));
    QCOMPARE(error, reason);
}

void TestMagneticModel::decimalYears()
{
    QCOMPARE(decimalYear(2025, 1, 1), 2025.0);
    // 181 days from January to June and one of July have passed: 182 of 365.
    QCOMPARE(decimalYear(2027, 7, 2), 2027 + 182 / 365.0);
    QCOMPARE(decimalYear(2028, 12, 31), 2028 + 365 / 366.0);
}

QTEST_APPLESS_MAIN(TestMagneticModel)
#include "test_magneticmodel.moc"
