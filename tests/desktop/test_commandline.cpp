#include "desktop/commandline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CommandLinePresets, ArgumentsAsTheKeyDatabaseGetsThem)
{
    struct Case {
        QStringList arguments;
        const char* maker;
        const char* model;
        const char* bitting;
    };
    const Case cases[] = {
        {{}, "", "", ""},
        {{"mk:Maker1,md:Model 2,bt:12345"}, "Maker1", "Model 2", "12345"},
        {{"md:X"}, "", "X", ""},
        // The marker anywhere in the token; its first three characters go,
        // whatever they are, not the text up to the marker.
        {{"xmk:AB"}, ":AB", "", ""},
        {{"  mk:AB"}, "k:AB", "", ""},
        {{",,bt: 123 ,"}, "", "", "123"},
        {{"mk:A,mk:B"}, "B", "", ""},
        {{"mk:,md:"}, "", "", ""},
        // Looked for in the order mk:, md:, bt: within one token.
        {{"bt:1md:2"}, "", "1md:2", ""},
        {{"nothing,here"}, "", "", ""},
        // Switches are the framework's; the first other argument counts.
        {{"/md:X"}, "", "", ""},
        {{"-md:X"}, "", "", ""},
        {{"-platform", "md:X", "mk:Y"}, "", "X", ""},
        {{"", "md:X"}, "", "", ""},
        {{"MD:X"}, "", "", ""}, // case counts
    };
    for (const Case& c : cases) {
        vm::CommandLinePresets p;
        if (const auto list = vm::PresetListArgument(c.arguments))
            vm::ParsePresetList(*list, p);
        const QString where = c.arguments.join(u' ');
        EXPECT_EQ(p.maker, QString::fromUtf8(c.maker)) << where.toStdString();
        EXPECT_EQ(p.model, QString::fromUtf8(c.model)) << where.toStdString();
        EXPECT_EQ(p.bitting, QString::fromUtf8(c.bitting)) << where.toStdString();
    }
}

// A key file is a plain file whose name ends in the extension, any case; a
// folder, a missing file or another name is an argument as any other.
TEST(CommandLinePresets, AKeyFileIsAPlainFileOfTheKeyFilesExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"AV21.vif", "Spare.VIF", "notes.vifx"}) {
        QFile f(dir.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.vif"));
    const struct {
        const char* name;
        bool key;
    } cases[] = {{"AV21.vif", true},   {"Spare.VIF", true},  {"notes.vifx", false},
                 {"folder.vif", false}, {"gone.vif", false}, {"AV21", false}};
    for (const auto& c : cases)
        EXPECT_EQ(vm::NamesKeyFile(dir.filePath(QLatin1String(c.name)), ".vif"), c.key) << c.name;
    EXPECT_FALSE(vm::NamesKeyFile(dir.filePath("AV21.vif"), QString()));
}
