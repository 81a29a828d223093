// The medical equipment register on a database made by the updater's
// scripts: devices, their use exclusions and the reservation list.
#include "dAparaturaMedyczna.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

// Builds the module on the base fixture's system_, so the base SetUp has to run first. TearDown
// drops the module while the base fixture's members still exist.
class AparaturaMedyczna : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmAparaturaMedyczna>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // Saves a device and returns its key. Setting key 0 starts a new record that gets its real key
    // at once, which is why the key can be read before the save. With a null aktywny the helper
    // leaves AKTYWNY alone, so a test can see how an unset value is treated.
    std::int64_t NewDevice(const std::string& typ, const std::string& nazwa, const char* aktywny = nullptr)
    {
        dm_->SetKluczAparatu(0);
        const std::int64_t klucz = dm_->KluczAparatu();
        dm_->AparaturaMedyczna.FieldByName("TYP").SetAsString(typ);
        dm_->AparaturaMedyczna.FieldByName("NAZWA").SetAsString(nazwa);
        if (aktywny)
            dm_->AparaturaMedyczna.FieldByName("AKTYWNY").SetAsString(aktywny);
        dm_->AparaturaZapisz();
        return klucz;
    }
    // Binds one key, so the query needs exactly one parameter mark. It returns the first value as
    // a number, which also serves for reading a plain column such as ILOSC.
    std::int64_t Count(const std::string& sql, std::int64_t klucz)
    {
        return Value(sql, {Variant(klucz)}).AsInteger();
    }

    std::unique_ptr<TdmAparaturaMedyczna> dm_;
};

TEST_F(AparaturaMedyczna, NewDeviceHasOneUnitAndIsSavedWithItsPrice)
{
    dm_->SetKluczAparatu(0);
    const std::int64_t klucz = dm_->KluczAparatu();
    EXPECT_GT(klucz, 0);
    // The unit count is filled in when the record is started; the test never sets it.
    EXPECT_EQ(dm_->AparaturaMedyczna.FieldByName("ILOSC").AsInteger(), 1);
    dm_->AparaturaMedyczna.FieldByName("TYP").SetAsString("USG");
    dm_->AparaturaMedyczna.FieldByName("NAZWA").SetAsString("Aparat USG");
    dm_->AparaturaMedyczna.FieldByName("CENA").SetAsFloat(1234.5678);
    dm_->AparaturaZapisz();
    // The state is the one the set had as the save began, so a caller can still tell an insert
    // from an edit once the save is over.
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
    // The database turns the price into text, so all four decimals are compared exactly and no
    // floating-point rounding on the way back can blur the result.
    EXPECT_EQ(Value("SELECT CAST(CENA AS VARCHAR(30)) FROM APARATURA_MEDYCZNA WHERE KLUCZ = ?", {Variant(klucz)})
                  .AsString(),
              "1234.5678");
    EXPECT_EQ(Count("SELECT ILOSC FROM APARATURA_MEDYCZNA WHERE KLUCZ = ?", klucz), 1);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct BadDevice {
    const char* name;
    const char* typ;
    const char* nazwa;
};

// A class of its own is needed because GoogleTest does not let TEST_F and TEST_P share one suite
// name.
class DeviceWithoutTypeOrName : public AparaturaMedyczna, public ::testing::WithParamInterface<BadDevice> {};

TEST_P(DeviceWithoutTypeOrName, IsNotSaved)
{
    dm_->SetKluczAparatu(0);
    dm_->AparaturaMedyczna.FieldByName("TYP").SetAsString(GetParam().typ);
    dm_->AparaturaMedyczna.FieldByName("NAZWA").SetAsString(GetParam().nazwa);
    try {
        dm_->AparaturaZapisz();
        // FAIL records the failure and returns from the test, so the catch below handles just the
        // module's own error.
        FAIL() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak typu/nazwy aparatu");
    }
    // The whole table is counted, so the check relies on no device being there beforehand.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APARATURA_MEDYCZNA").AsInteger(), 0);
}

// The last case has a name of three spaces, which must be refused just like a missing one.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceWithoutTypeOrName,
                         ::testing::Values(BadDevice{"NoType", "", "Aparat"}, BadDevice{"NoName", "USG", ""},
                                           BadDevice{"BlankName", "USG", "   "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AparaturaMedyczna, DeviceWithAReservationIsNotDeleted)
{
    const std::int64_t klucz = NewDevice("USG", "Aparat");
    // The test creates neither duty 1 nor order 1: the link to the device alone has to block the
    // deletion.
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (1, ?, 1, 1, "
         "'2026-03-02 10:00')",
         {Variant(klucz)});
    // AparaturaUsun takes no key and works on the current device, so the device is opened first.
    dm_->AparaturaOtworz(klucz);
    try {
        dm_->AparaturaUsun();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Występują rezerwacje dla aparatu");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM APARATURA_MEDYCZNA WHERE KLUCZ = ?", klucz), 1);
}

TEST_F(AparaturaMedyczna, DeviceIsDeletedWithItsExclusions)
{
    const std::int64_t klucz = NewDevice("USG", "Aparat");
    dm_->AparaturaOtworz(klucz);
    // Ties the exclusions to the device just opened; the appended record then takes its APARAT
    // from there, along with today's date and one unit.
    dm_->PodlaczWylaczenia();
    dm_->WylaczeniaUzytkowania.Append();
    EXPECT_EQ(dm_->WylaczeniaUzytkowania.FieldByName("APARAT").AsInteger(), klucz);
    EXPECT_EQ(dm_->WylaczeniaUzytkowania.FieldByName("DATA_OD").AsDateTime(), Today());
    EXPECT_EQ(dm_->WylaczeniaUzytkowania.FieldByName("ILOSC").AsInteger(), 1);
    dm_->WylaczeniaZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = ?", klucz), 1);
    dm_->AparaturaUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM APARATURA_MEDYCZNA WHERE KLUCZ = ?", klucz), 0);
    // Exclusions are removed together with their device, whereas a reservation stops the deletion
    // altogether.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = ?", klucz), 0);
}

TEST_F(AparaturaMedyczna, ExclusionEndingBeforeItStartsIsRefused)
{
    const std::int64_t klucz = NewDevice("USG", "Aparat");
    dm_->AparaturaOtworz(klucz);
    dm_->PodlaczWylaczenia();
    dm_->WylaczeniaUzytkowania.Append();
    // The period runs from 10 March back to 9 March, so it misses the rule by a single day.
    dm_->WylaczeniaUzytkowania.FieldByName("DATA_OD").SetAsDateTime(EncodeDate(2026, 3, 10));
    dm_->WylaczeniaUzytkowania.FieldByName("DATA_DO").SetAsDateTime(EncodeDate(2026, 3, 9));
    try {
        dm_->WylaczeniaZapisz();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Data końca nie może być mniejsza od daty początku");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = ?", klucz), 0);
    // Open-ended is accepted.
    dm_->WylaczeniaUzytkowania.FieldByName("DATA_DO").Clear();
    // The refused record is still open for editing, so this save stores that same record, now
    // without an end date.
    dm_->WylaczeniaZapisz();
    // IS NULL shows that a cleared date is stored as no date and not as some zero day.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = ? AND DATA_DO IS NULL", klucz), 1);
    dm_->WylaczeniaUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = ?", klucz), 0);
}

TEST_F(AparaturaMedyczna, ListByTypeAndActivityOrderedByName)
{
    // Names are added out of alphabetical order, so a list in order of insertion would fail the
    // checks below.
    NewDevice("USG", "Zeta");
    NewDevice("USG", "Alfa", "N");
    NewDevice("USG", "Beta", "T");
    NewDevice("EKG", "Gamma");
    // Reopens the device list under the given conditions and joins the names in list order, so one
    // comparison checks both the selection and the sorting.
    auto names = [&](const char* typ, const char* aktywny) {
        TQelOpenDataObject warunki;
        warunki.FieldByName("TypAparatuMedycznego").SetAsString(typ);
        warunki.FieldByName("Aktywny").SetAsString(aktywny);
        dm_->AparaturaOtworz(warunki);
        std::string out;
        for (dm_->AparaturaMedyczna.First(); !dm_->AparaturaMedyczna.Eof(); dm_->AparaturaMedyczna.Next())
            out += dm_->AparaturaMedyczna.FieldByName("NAZWA").AsString() + ";";
        return out;
    };
    EXPECT_EQ(names("USG", ""), "Alfa;Beta;Zeta;");
    // Zeta was saved without AKTYWNY and is still listed, so a device counts as active unless it
    // is marked N.
    EXPECT_EQ(names("USG", "T"), "Beta;Zeta;");
    EXPECT_EQ(names("USG", "N"), "Alfa;");
    EXPECT_EQ(names("", ""), "Alfa;Beta;Gamma;Zeta;");
    // The quote has to be matched as an ordinary character; no device has such a type, so nothing
    // is listed.
    EXPECT_EQ(names("X' OR '1", ""), "");
}

TEST_F(AparaturaMedyczna, ExclusionsFollowTheDeviceWhenSynchronised)
{
    const std::int64_t a = NewDevice("USG", "Alfa");
    const std::int64_t b = NewDevice("USG", "Beta");
    // The exclusion belongs to Beta, while the list starts at Alfa.
    Exec("INSERT INTO WYLACZENIA_UZYTKOWANIA (APARAT, DATA_OD, ILOSC) VALUES (?, '2026-03-01', 1)", {Variant(b)});
    // Set before the list is opened, so that opening it already brings in the exclusions of the
    // first device.
    dm_->SynchronizacjaWylaczen = true;
    TQelOpenDataObject warunki;
    dm_->AparaturaOtworz(warunki);
    EXPECT_EQ(dm_->KluczAparatu(), a);
    EXPECT_TRUE(dm_->WylaczeniaUzytkowania.Active());
    // Open but empty is the right state for Alfa; moving on to Beta has to reload the set, and
    // closing the devices closes it too.
    EXPECT_TRUE(dm_->WylaczeniaUzytkowania.IsEmpty());
    dm_->AparaturaMedyczna.Next();
    EXPECT_EQ(dm_->WylaczeniaUzytkowania.RecordCount(), 1);
    dm_->AparaturaMedyczna.Close();
    EXPECT_FALSE(dm_->WylaczeniaUzytkowania.Active());
}

TEST_F(AparaturaMedyczna, DescriptionsOfPersonAndProcedure)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (501, 'Nowak', 'Anna')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, MKPM, NAZWA, TYP) VALUES (601, 'USG1', NULL, 'USG jamy brzusznej', 'G')");
    dm_->SetKluczAparatu(0);
    dm_->AparaturaMedyczna.FieldByName("OSOBA").SetAsInteger(501);
    dm_->AparaturaMedyczna.FieldByName("PROCEDURA").SetAsInteger(601);
    // The descriptions follow the keys as soon as they are set; the record is never saved here.
    EXPECT_EQ(dm_->AparaturaMedyczna.FieldByName("OpisOsoby").AsString(), "Nowak Anna");
    // With MKPM null, the symbol and the name are joined by a single space.
    EXPECT_EQ(dm_->AparaturaMedyczna.FieldByName("OpisProcedury").AsString(), "USG1 USG jamy brzusznej");
}

TEST_F(AparaturaMedyczna, ReservationListNeedsOneCondition)
{
    const std::int64_t klucz = NewDevice("USG", "Aparat");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (70, 'Kowalski', 'Jan')");
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP) VALUES (80, 70, 'G')");
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (1, ?, 5, 80, "
         "'2026-03-02 10:00')",
         {Variant(klucz)});
    // Zero means no condition. With three zeros the list is not opened at all, instead of
    // returning every reservation.
    dm_->RezerwacjeAparaturyOtworz(0, 0, 0);
    EXPECT_FALSE(dm_->RezerwacjeAparatury.Active());
    dm_->RezerwacjeAparaturyOtworz(klucz, 5, 0);
    ASSERT_EQ(dm_->RezerwacjeAparatury.RecordCount(), 1);
    EXPECT_EQ(dm_->RezerwacjeAparatury.FieldByName("PC_NAZWISKOIMIE").AsString(), "Kowalski Jan");
    EXPECT_EQ(dm_->RezerwacjeAparatury.FieldByName("NAZWA").AsString(), "Aparat");
    // The device matches but duty 6 does not, so the conditions are combined; the list is open
    // with no rows.
    dm_->RezerwacjeAparaturyOtworz(klucz, 6, 0);
    EXPECT_EQ(dm_->RezerwacjeAparatury.RecordCount(), 0);
}

TEST_F(AparaturaMedyczna, DatesOfExclusionsAndReservationsTakeTheProgramsFormat)
{
    // Set before any of the sets is opened, as the format is expected on them right after opening.
    dm_->FormatDaty = "dd.mm.yyyy";
    const std::int64_t klucz = NewDevice("USG", "Aparat");
    dm_->AparaturaOtworz(klucz);
    dm_->PodlaczWylaczenia();
    EXPECT_EQ(dm_->WylaczeniaUzytkowania.FieldDefByName("DATA_OD").DisplayFormat, "dd.mm.yyyy");
    EXPECT_EQ(dm_->WylaczeniaUzytkowania.FieldDefByName("DATA_DO").DisplayFormat, "dd.mm.yyyy");
    dm_->RezerwacjeAparaturyOtworz(klucz, 0, 0);
    EXPECT_EQ(dm_->RezerwacjeAparatury.FieldDefByName("DATA_OD").DisplayFormat, "dd.mm.yyyy");
}

} // namespace

namespace {

TEST_F(AparaturaMedyczna, ActiveDevicesOfAPersonByName)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (501, 'Nowak', 'Anna')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (502, 'Kowalska', 'Ewa')");
    // A null activity is stored as NULL. Of the four rows, RTG is inactive and Holter belongs to
    // person 502, which leaves two for person 501.
    for (auto [klucz, osoba, nazwa, aktywny, ilosc, jednorazowo, limit] :
         std::vector<std::tuple<int, int, const char*, const char*, int, int, int>>{
             {71, 501, "USG", nullptr, 2, 1, 20},
             {72, 501, "EKG", "T", 1, 2, 15},
             {73, 501, "RTG", "N", 1, 1, 10},
             {74, 502, "Holter", "T", 1, 1, 30}})
        Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, OSOBA, AKTYWNY, ILOSC, JEDNORAZOWO, LIMIT_W) "
             "VALUES (?, 'A', ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(nazwa), Variant(osoba), aktywny ? Variant(aktywny) : Variant(), Variant(ilosc),
              Variant(jednorazowo), Variant(limit)});
    const std::vector<TOpisAparatu> a = dm_->AparatyOsoby(501);
    ASSERT_EQ(a.size(), 2u);
    // EKG with key 72 comes before USG with key 71, so the order is by name and not by key.
    EXPECT_EQ((std::tuple(a[0].klucz, a[0].nazwa, a[0].ilosc, a[0].jednorazowo, a[0].limit_w)),
              (std::tuple(std::int64_t{72}, std::string("EKG"), 1, 2, 15)));
    EXPECT_EQ((std::tuple(a[1].klucz, a[1].nazwa, a[1].ilosc, a[1].jednorazowo, a[1].limit_w)),
              (std::tuple(std::int64_t{71}, std::string("USG"), 2, 1, 20)));
    EXPECT_TRUE(dm_->AparatyOsoby(503).empty()) << "a person without devices";
}

} // namespace
