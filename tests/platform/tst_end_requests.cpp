// The signals that would end the process: each comes to the event loop as a request to end, once;
// SIGPIPE ends nothing.

#include "platform/end_requests.h"

#include <QTest>

#include <csignal>

class EndRequestsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        onEndRequest(this, [this] { ++requests; });
    }

    void signalAsksToEnd_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("asked");
        for (const auto &[name, number] : std::initializer_list<std::pair<const char *, int>>{{"TERM", SIGTERM},
                                                                                              {"HUP", SIGHUP},
                                                                                              {"INT", SIGINT},
                                                                                              {"USR1", SIGUSR1},
                                                                                              {"USR2", SIGUSR2},
                                                                                              {"ALRM", SIGALRM},
                                                                                              {"VTALRM", SIGVTALRM},
                                                                                              {"PROF", SIGPROF},
                                                                                              {"XCPU", SIGXCPU}})
            QTest::newRow(name) << number << 1;
        QTest::newRow("PIPE") << int(SIGPIPE) << 0;
    }

    void signalAsksToEnd()
    {
        QFETCH(int, signal);
        QFETCH(int, asked);
        requests = 0;
        // Delivered to this thread at once; the process would have ended here without a handler.
        QCOMPARE(::raise(signal), 0);
        if (asked > 0) QTRY_COMPARE(requests, asked);
        QTest::qWait(50);
        QCOMPARE(requests, asked);
    }

private:
    int requests = 0;
};

QTEST_MAIN(EndRequestsTest)
#include "tst_end_requests.moc"
