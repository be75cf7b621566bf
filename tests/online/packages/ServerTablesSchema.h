#pragma once
// The server tables' declarations for a test's schema.ini, after the catalogue's: the tables a
// local package build reads and writes.

namespace builder_test {

constexpr char serverSchema[] =
    "\n[SERVERWUBS]\nCol1=ID Text\nCol2=FILENAME Text\nCol3=TYPEID Text\nCol4=USERCUSTODY Text\n"
    "Col5=LOCATION Text\n\n"
    "[SERVERWUBTYPES]\nCol1=ATTRFNAME Text\nCol2=DIRNAME Text\nCol3=TYPENAME Text\nCol4=TYPEID Text\n"
    "Col5=SERIESID Text\nCol6=COMPNAYID Text\nCol7=XPOS Text\nCol8=YPOS Text\nCol9=WPOS Text\n"
    "Col10=HPOS Text\nCol11=SHIELDENERGY Text\nCol12=TIMEENERGY Text\nCol13=WEAPONENERGY Text\n\n"
    "[SERVERSERIES]\nCol1=SERIESID Text\nCol2=NAME Text\nCol3=ATTRFNAME Text\nCol4=BGIMAGEFNAME Text\n"
    "Col5=STARTNUMBER Text\n\n"
    "[SERVERPOPDATA]\nCol1=SUBJECT Text\nCol2=POINTEDSITE Text\nCol3=FREQUENCY Text\nCol4=PTIME Text\n"
    "Col5=PDATE Text\nCol6=TALKTEXT Text\nCol7=PWHERE Text\n";

} // namespace builder_test
