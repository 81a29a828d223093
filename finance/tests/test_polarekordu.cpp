/*
 * Checks the helpers that copy records, load parameters into fields, set formats, name weekdays
 * and define fields at run time. The tests work without a database, mostly on client data sets
 * built in memory: fields are defined first, CreateDataSet follows, and a row is appended before
 * values go in. DwaRekordy holds the source and target record that the copying tests share.
 */
#include "PodmiotyNazwy.h"
#include "QelClientDataSet.h"
#include "QelDataSetProvider.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Source and target of the same three fields plus one of each's own.
struct DwaRekordy {
    TQelClientDataSet z, c;
    DwaRekordy()
    {
        for (auto* ds : {&z, &c}) {
            ds->AddField("KLUCZ", TFieldType::ftInteger);
            ds->AddField("NAZWA", TFieldType::ftString, 20);
            ds->AddField("KOD", TFieldType::ftString, 5);
            ds->AddField("CENA", TFieldType::ftFloat);
        }
        // Has no partner in the target, so each copy from this record must cope with a source
        // field that leads nowhere.
        z.AddField("TYLKOZ", TFieldType::ftString, 5);
        // Calculated in the target but plain data in the source, so its value shows whether a copy
        // writes to calculated fields.
        c.AddField("OPIS", TFieldType::ftString, 20, TFieldKind::fkCalculated);
        z.AddField("OPIS", TFieldType::ftString, 20);
        z.CreateDataSet();
        c.CreateDataSet();
        z.Append();
        z.FieldByName("KLUCZ").SetAsInteger(7);
        z.FieldByName("NAZWA").SetAsString("Nowa");
        // Null here against "K1" in the target: the result tells whether nulls were skipped or
        // copied.
        z.FieldByName("KOD").Clear();
        z.FieldByName("CENA").SetAsFloat(2.5);
        z.FieldByName("OPIS").SetAsString("opis");
        z.Post();
        // The target row stays in its unposted state, ready for the copy to write to. CENA is left
        // unset as the one empty target among the four compared fields.
        c.Append();
        c.FieldByName("KLUCZ").SetAsInteger(1);
        c.FieldByName("NAZWA").SetAsString("Stara");
        c.FieldByName("KOD").SetAsString("K1");
    }
    // Shows the target as KLUCZ|NAZWA|KOD|CENA. A null KOD is spelled "null" to keep it apart from
    // empty text; an unset CENA shows as nothing, as in "1|Stara|K1|".
    std::string Cel()
    {
        return c.FieldByName("KLUCZ").AsString() + "|" + c.FieldByName("NAZWA").AsString() + "|" +
               (c.FieldByName("KOD").IsNull() ? "null" : c.FieldByName("KOD").AsString()) + "|" +
               c.FieldByName("CENA").AsString();
    }
};

} // namespace

TEST(KopiujPolaRekordu, Flags)
{
    // Both name lists are framed by commas so that whole names are matched: ",NAZ," doesn't select
    // NAZWA. Letter case doesn't matter, as ",nazwa,kod," shows.
    struct Case { const char* nazwa; const char* tylko; bool zPustymi, tylkoPuste; const char* pomijane; const char* cel; };
    const Case cases[] = {
        {"all, nulls skipped", "", false, false, "", "7|Nowa|K1|2.5"},
        // A null copied into a text field arrives as empty text.
        {"all with nulls", "", true, false, "", "7|Nowa||2.5"},
        {"skip KLUCZ", "", false, false, ",KLUCZ,", "1|Nowa|K1|2.5"},
        {"only NAZWA and KOD", ",nazwa,kod,", true, false, "", "1|Nowa||"},
        {"only empty targets", "", true, true, "", "1|Stara|K1|2.5"},
        {"skip wins over only", ",NAZWA,KOD,", false, false, ",NAZWA,", "1|Stara|K1|"},
        {"partial name is not a name", ",NAZ,", false, false, "", "1|Stara|K1|"},
    };
    for (const auto& c : cases) {
        // A fresh pair for each case, because the copy changes the target. With only empty targets
        // allowed, KLUCZ, NAZWA and KOD keep their values and just CENA takes 2.5.
        DwaRekordy r;
        KopiujPolaRekordu(r.z, r.c, c.tylko, c.zPustymi, c.tylkoPuste, c.pomijane);
        EXPECT_EQ(r.Cel(), c.cel) << c.nazwa;
    }
}

TEST(KopiujPolaRekordu, CalculatedTargetsOnlyWhenAsked)
{
    DwaRekordy r;
    KopiujPolaRekordu(r.z, r.c);
    EXPECT_TRUE(r.c.FieldByName("OPIS").IsNull());
    DwaRekordy s;
    // The last argument lets calculated targets in; the default call above leaves OPIS null.
    KopiujPolaRekordu(s.z, s.c, "", false, false, "", false, true);
    EXPECT_EQ(s.c.FieldByName("OPIS").AsString(), "opis");
}

TEST(KopiujPolaRekordu, ControlsComeBackAfterAFailedCopy)
{
    TQelClientDataSet z, c;
    z.AddField("KLUCZ", TFieldType::ftString, 10);
    c.AddField("KLUCZ", TFieldType::ftInteger);
    z.CreateDataSet();
    c.CreateDataSet();
    z.Append();
    // Text that is not a number meets an integer target, which makes the conversion fail in the
    // middle of the copy.
    z.FieldByName("KLUCZ").SetAsString("abc");
    c.Append();
    int zmiany = 0;
    c.AddDataObserver([&] { ++zmiany; });
    // The kind of exception is not under test, only the state the target is left in.
    try {
        KopiujPolaRekordu(z, c);
    } catch (...) {
    }
    // Counted after the copy, so that notices sent during it can't satisfy the check below.
    const int przed = zmiany;
    c.FieldByName("KLUCZ").SetAsInteger(3);
    EXPECT_GT(zmiany, przed);   // observers hear again
}

TEST(ParametryDoPol, MissingKeysGiveTheTypesDefault)
{
    TQelClientDataSet ds;
    ds.AddField("NAZWISKO", TFieldType::ftString, 30);
    ds.AddField("DZIECI", TFieldType::ftInteger);
    ds.AddField("ZAMEZNA", TFieldType::ftBoolean);
    ds.AddField("STAWKA", TFieldType::ftFloat);
    ds.AddField("OD", TFieldType::ftDateTime);
    ds.AddField("KLUCZ", TFieldType::ftInteger);
    ds.CreateDataSet();
    ds.Append();
    // These values are set beforehand so that a reset can be seen: without them false and 0 could
    // simply mean untouched.
    ds.FieldByName("ZAMEZNA").SetAsBoolean(true);
    ds.FieldByName("DZIECI").SetAsInteger(4);
    ds.FieldByName("KLUCZ").SetAsInteger(9);
    TQelParamList p("[Osobowe.Stare]\nNAZWISKO=Kowalska\nSTAWKA=12.5\nKLUCZ=1\n");
    // ZAMEZNA, DZIECI and OD are missing from the section and fall back to false, 0 and 0. KLUCZ
    // is on the list of skipped fields and keeps 9, although the parameters say 1.
    ParametryDoPol(ds, p, "Osobowe.Stare", ";KLUCZ;");
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Kowalska");
    EXPECT_FALSE(ds.FieldByName("ZAMEZNA").AsBoolean());
    EXPECT_EQ(ds.FieldByName("DZIECI").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(ds.FieldByName("STAWKA").AsFloat(), 12.5);
    EXPECT_EQ(ds.FieldByName("OD").AsDateTime(), 0);
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 9);
}

TEST(FormatyPol, AmountsAndDates)
{
    TQelClientDataSet ds;
    ds.AddField("KWOTA", TFieldType::ftFloat);
    ds.AddField("CENA", TFieldType::ftFloat);
    ds.AddField("ILOSC", TFieldType::ftFloat);
    ds.AddField("DATA", TFieldType::ftDateTime);
    ds.AddField("NAZWA", TFieldType::ftString, 10);
    ds.FieldDefByName("CENA").DisplayFormat = "0.00";
    ds.CreateDataSet();
    UstawFormatEdycji(ds, "CENA", "0.0000");
    ds.FieldDefByName("KWOTA").DisplayFormat = "### ### ##0.00";
    // Derives the edit format from the display format by dropping the blanks: "### ### ##0.00"
    // becomes "########0.00". CENA keeps the edit format it was given before, and ILOSC, with no
    // display format, gets none.
    UstawFormatEdycjiKwot(ds);
    EXPECT_EQ(FormatEdycji(ds, "KWOTA"), "########0.00");
    EXPECT_EQ(FormatEdycji(ds, "CENA"), "0.0000");
    EXPECT_EQ(FormatEdycji(ds, "ILOSC"), "");
    // Replaces even a display format that was already set, here the "0.00" of CENA, but leaves the
    // text field alone.
    UstawFormatKwot(ds);
    EXPECT_EQ(ds.FieldDefByName("CENA").DisplayFormat, "### ### ##0.00");
    EXPECT_EQ(ds.FieldDefByName("NAZWA").DisplayFormat, "");
    UstawFormatDatyICzasu(ds, "dd.mm.yyyy hh:nn");
    EXPECT_EQ(ds.FieldDefByName("DATA").DisplayFormat, "dd.mm.yyyy hh:nn");
}

TEST(NazwyDniTygodnia, Lists)
{
    struct Case { const char* dni; const char* nazwy; };
    // Days run from 1 (Po) to 7 (Ni). An empty item ends the list, so "1;;3" gives just "Po" and
    // ";1" nothing, while a number out of range is passed over: "2;9;6" gives "Wt,So". Characters
    // after the digit are ignored, as in "5x".
    const Case cases[] = {{"1;3;7", "Po,Śr,Ni"}, {"1;;3", "Po"}, {"8", ""}, {"", ""},
                          {";1", ""},           {"2;9;6", "Wt,So"}, {"5x;4", "Pi,Cz"}};
    for (const auto& c : cases)
        EXPECT_EQ(NazwyDniTygodnia(c.dni), c.nazwy) << c.dni;
}

TEST(DefiniujPole, RunTimeFields)
{
    TQelClientDataSet ds;
    DodajPole(ds, "WARTOSC", 0, TFieldType::ftFloat, TFieldKind::fkData);
    DefiniujPole(ds, "OPIS", TFieldType::ftString, TFieldKind::fkData, "Opis pozycji", 40);
    ds.CreateDataSet();
    // With no label given, the field's name serves as its label.
    EXPECT_EQ(ds.FieldDefByName("WARTOSC").DisplayLabel, "WARTOSC");
    EXPECT_EQ(ds.FieldDefByName("OPIS").DisplayLabel, "Opis pozycji");
    EXPECT_EQ(ds.FieldDefByName("OPIS").Size, 40);
}

TEST(WypelnijPolaObliczane, FillsCalculatedHoldersFromTheRow)
{
    TQelClientDataSet q;
    q.AddField("NAZWISKO", TFieldType::ftString, 20);
    q.AddField("WIEK", TFieldType::ftInteger);
    q.CreateDataSet();
    q.Append();
    q.FieldByName("NAZWISKO").SetAsString("Nowak");
    q.FieldByName("WIEK").SetAsInteger(40);
    q.Post();
    TQelFields f;
    // Only the fkCalculated holder is filled. WIEK has a value of 40 in the row but stays null
    // because its holder is of kind fkData.
    f.AddField("NAZWISKO", TFieldKind::fkCalculated);
    f.AddField("WIEK", TFieldKind::fkData);
    f.AddField("INNE", TFieldKind::fkInternalCalc);
    WypelnijPolaObliczane(q, f);
    EXPECT_EQ(f.FieldByName("NAZWISKO").AsString(), "Nowak");
    EXPECT_TRUE(f.FieldByName("WIEK").IsNull());
    EXPECT_TRUE(f.FieldByName("INNE").IsNull());
}
