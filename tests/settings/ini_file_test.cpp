#include "settings/ini_file.h"

#include <gtest/gtest.h>

using vodash::IniFile;

TEST(IniFile, SectionsAndKeysIgnoreCaseAndKeepOrder) {
    IniFile ini;
    ini.parse("[Set]\r\nb=2\r\nA = one \r\n[con]\nPort=COM3\n");
    EXPECT_EQ(ini.readString("SET", "a", "x"), "one");
    EXPECT_EQ(ini.readInteger("set", "B", 0), 2);
    EXPECT_EQ(ini.sections(), QStringList({"Set", "con"}));
    ini.writeString("CON", "port", "COM4");
    ini.writeString("New", "k", "v");
    EXPECT_EQ(ini.serialize(), QByteArray("[Set]\nb=2\nA=one\n\n[con]\nPort=COM4\n\n[New]\nk=v\n"));
}
