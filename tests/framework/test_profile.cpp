#include "framework/profile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Profile, NamesIgnoreCaseAndDefaultsComeFromTheReadSite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    {
        vm::Profile p(path);
        EXPECT_EQ(p.GetInt("MACHINING", "MODEL", 2), 2);
        EXPECT_EQ(p.GetInt("MACHINING", "MODEL", -1), -1);
        p.WriteInt("MACHINING", "MODEL", 3);
        p.WriteString("machining", "port", "COM5:");
        EXPECT_EQ(p.GetInt("Machining", "model", 0), 3);
        EXPECT_EQ(p.GetString("MACHINING", "PORT", ""), "COM5:");
        p.Sync();
    }
    vm::Profile again(path);
    EXPECT_EQ(again.GetInt("machining", "Model", 0), 3);
    EXPECT_TRUE(again.Contains("MACHINING", "port"));
    EXPECT_FALSE(again.Contains("MACHINING", "none"));
}

TEST(Profile, IntegersReadByLeadingNumber)
{
    QTemporaryDir dir;
    vm::Profile p(dir.filePath("p.ini"));
    p.WriteString("General", "Count", "12abc");
    EXPECT_EQ(p.GetInt("General", "Count", 0), 12);
    p.WriteString("General", "Count", "x");
    EXPECT_EQ(p.GetInt("General", "Count", 5), 0);
}
