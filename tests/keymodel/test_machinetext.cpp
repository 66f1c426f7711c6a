// The checker the job fuzzer holds every machine text against.
#include "tests/support/machinetext.h"

#include <gtest/gtest.h>

using vm::test::CheckMachineText;

namespace {

// A flat key of four cuts and four depths labelled 1 to 4 (the golden
// key-data command of the store test).
const QString kKeyData = QStringLiteral("!SB0,0,0,800,200,0,0,250,4,400,700,1000,1300,100,100,100,100,4,750,700,650,"
                                        "600,0,0,0,0,0,0,0,1,2,3,4,0;");

} // namespace

TEST(MachineText, WellFormedTextsPass)
{
    const QString cases[] = {
        kKeyData,
        kKeyData + QStringLiteral("!DE;"),
        QStringLiteral("!ST Arvena\\ABC12.;") + kKeyData,
        // Labels are characters, or the number of a depth without one.
        QString(kKeyData).replace(QStringLiteral(",1,2,3,4,0;"), QStringLiteral(",A,中,3,-,0.5;")),
        QStringLiteral("IN;!BP1;!XY0;\r\nVS4;!PZ-400;PA;PU100,-200;PD;PR;PD10,0,0,10;CI-25;AA1,2,-90.5;!SR0;!BP1;\r\n"),
        QStringLiteral("!ZC800;!MH1250,0,0,0;!SR1;!MH0,2;!SS1,2,3,4,5,6,7,8,9,10,11;"),
        // A dimple key of one row of one dimple with two depths, and a tubular key.
        QStringLiteral("!SB6,10,0,1,800,200,0,0,0,300,1,500,200,100,2,50,49,100,50,0;"),
        QStringLiteral("!SB8,10,800,200,100,2,450,900,1,30,49,2,1.5;"),
        QString(),
    };
    for (const QString& text : cases)
        EXPECT_EQ(CheckMachineText(text).toStdString(), "") << text.toStdString();
}

TEST(MachineText, BrokenTextsAreNamed)
{
    const QString cases[] = {
        // A label ";" ends the command early; a label "," shifts every later field.
        QString(kKeyData).replace(QStringLiteral(",1,2,3,4,0;"), QStringLiteral(",;,2,3,4,0;")),
        QString(kKeyData).replace(QStringLiteral(",1,2,3,4,0;"), QStringLiteral(",,,2,3,4,0;")),
        QString(kKeyData).replace(QStringLiteral(",1,2,3,4,0;"), QStringLiteral(", ,2,3,4,0;")),
        QString(kKeyData).replace(QStringLiteral(",4,400,"), QStringLiteral(",21,400,")),
        QString(kKeyData).replace(QStringLiteral(",3,4,0;"), QStringLiteral(",3,4,nan;")),
        QString(kKeyData).chopped(1),
        QStringLiteral("!PZ3000000000;"),
        QStringLiteral("!PZ1.5;"),
        QStringLiteral("AA1,2,inf;"),
        QStringLiteral("PU1;"),
        QStringLiteral("XX1;"),
        QStringLiteral("!ST A!DL1.;"),
        QStringLiteral("!ST ABC;"),
        QStringLiteral("!SB8,10,800,200,100,2,450,900,1,30,49,0;"),
    };
    for (const QString& text : cases)
        EXPECT_NE(CheckMachineText(text), QString()) << text.toStdString();
}
