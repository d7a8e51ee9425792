/*
 * Checks reminderDue against a table of dates and messages, each row carrying the answer it
 * expects. Qt Test calls the _data slot first and then runs the test slot once per row, so a new
 * case needs only a new row. Today's date is passed in as text, so no result depends on the clock.
 */
#include "settings/reminder.h"

#include <QTest>

class ReminderTest : public QObject {
    Q_OBJECT
private slots:
    void announcedOnlyOnItsDayWithAMessage_data();
    void announcedOnlyOnItsDayWithAMessage();
};

void ReminderTest::announcedOnlyOnItsDayWithAMessage_data()
{
    // Rows stream their values in this column order, and QFETCH looks the columns up by name and
    // type, so change both places together.
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("datehold");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("due");

    QTest::newRow("its day, a message") << "05/03/2010"
                                        << "05/03/2010"
                                        << "Party" << true;
    // The message must not be trimmed before it is tested for emptiness.
    QTest::newRow("a blank is a message") << "05/03/2010"
                                          << "05/03/2010"
                                          << " " << true;
    QTest::newRow("its day, no message") << "05/03/2010"
                                         << "05/03/2010"
                                         << "" << false;
    QTest::newRow("the placeholder is no message") << "05/03/2010"
                                                   << "05/03/2010"
                                                   << "Reminder Message" << false;
    // The placeholder counts only as an exact match; one added character makes it a message.
    QTest::newRow("a message typed around it is") << "05/03/2010"
                                                  << "05/03/2010"
                                                  << "Reminder Message!" << true;
    QTest::newRow("no date") << "05/03/2010"
                             << ""
                             << "Party" << false;
    QTest::newRow("another day") << "05/03/2010"
                                 << "06/03/2010"
                                 << "Party" << false;
    // Dates have to agree as text: from here on a shorter notation, another separator or one
    // trailing blank gives false.
    QTest::newRow("stored under another format") << "05/03/2010"
                                                 << "3/5/10"
                                                 << "Party" << false;
    QTest::newRow("same date, other separator") << "05/03/2010"
                                                << "05-03-2010"
                                                << "Party" << false;
    QTest::newRow("a trailing blank differs") << "05/03/2010"
                                              << "05/03/2010 "
                                              << "Party" << false;
}

void ReminderTest::announcedOnlyOnItsDayWithAMessage()
{
    QFETCH(QString, today);
    QFETCH(QString, datehold);
    QFETCH(QString, message);
    QFETCH(bool, due);
    QCOMPARE(reminderDue(today, datehold, message), due);
}

QTEST_MAIN(ReminderTest)
#include "tst_reminder.moc"
