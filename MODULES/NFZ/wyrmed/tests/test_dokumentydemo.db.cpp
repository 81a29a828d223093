// An order of the demonstration's office: the updater's demonstration holds
// what the order document names the office, the patient and the doctor by,
// so a device order of one of its visits builds and is valid.
#include "dBrokerWyrMed.h"

#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelFirebirdConnection.h"
#include "QelParamList.h"
#include "UpdaterDemo.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "message_schemas.h"
#include "oDaneWizyty.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Runs the demonstration set-up into an empty private folder, adds one order row to the main
// database it made, and lets TdmBrokerWyrMed build the order text from what the set-up stored. The
// office, patient and doctor in the expected text therefore come from the demonstration data,
// while the device comes from the row inserted here.
TEST(ZlecenieDemonstracji, AnOrderOfTheDemoOfficeBuildsAndIsValid)
{
    const fs::path folder = fs::path(test::PrivateTempDir()) / "wyrmed-demo";
    // A folder left by an interrupted run must go first, because copy_file without an overwrite
    // option fails when the target exists.
    fs::remove_all(folder);
    // The set-up takes the password from the environment. It is unset right after the call, so
    // later tests in the same process do not inherit it.
    setenv(kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    std::ostringstream out, err;
    // The last argument stands in for creating databases: it copies a ready schema template to the
    // requested path, the documents or the main one by the flag.
    const int code = RunDemoSetup(folder.string(), std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql", out, err,
                                  [](const std::string& file, const std::string&, bool documents) {
                                      fs::copy_file(test::SchemaTemplateFile(documents ? test::DbSchema::Documents
                                                                                       : test::DbSchema::Main),
                                                    file);
                                  });
    unsetenv(kDemoPasswordVariable);
    ASSERT_EQ(code, 0) << err.str();
    {
        // This inner block makes the connection and everything built on it end before the folder
        // is deleted below.
        ConnectionOptions o;
        o.database = (folder / kDemoMainFile).string();
        Connection connection(o);
        connection.Connect();
        // Each lookup runs in its own committed transaction, so no read stays open while the order
        // row is inserted later.
        auto value = [&](const std::string& sql, const std::vector<Variant>& p = {}) {
            Transaction t(connection);
            Variant v = QueryValue(t, sql, p);
            t.Commit();
            return v;
        };
        const TQelParamList zmienne(value("SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        const std::int64_t pacjent = value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
        const std::int64_t lekarz = value("SELECT KLUCZ FROM OSOBY WHERE NAZWA = 'LEKARZ'").AsInteger();
        // Takes the earliest visit this patient had with this doctor, so the visit, patient and
        // doctor rows opened below belong together.
        const std::int64_t wizyta = value("SELECT FIRST 1 ID_NFZ FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND PRZ_OSOBA = ? "
                                          "ORDER BY PRZ_DATA",
                                          {Variant(pacjent), Variant(lekarz)})
                                        .AsInteger();
        {
            Transaction t(connection);
            // W_RODZAJ 'P' with 2 pieces becomes zaopatrzenie-pozostale lb-szt="2", and the
            // criterion line '10=Stomia' splits at the equals sign into the code 10 and the name
            // Stomia.
            ExecuteSql(t,
                       "INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, DATA_WYST, STATUS, RODZAJ, "
                       "W_KOD_MZ, W_KOD_PRZEDM, W_NAZWA_PRZEDM, W_RODZAJ, W_LB_SZTUK, W_KRYTERIUM) VALUES (900, 1, ?, "
                       "0, 0, '2026-03-02', '-', 'W', 'P.093', 'P.093.01', 'Worek stomijny', 'P', 2, '10=Stomia')",
                       {Variant(pacjent)});
            t.Commit();
        }
        TdmSystem system(connection, [] { return static_cast<Transaction*>(nullptr); });
        TQelParamList ini;
        BrokerWyrMedContext c;
        c.Variables = &zmienne;
        c.Ini = &ini;
        // A fixed clock makes data-gen predictable: 2 March 2026, 9:30 is written as
        // 2026-03-02T09:30:00.
        c.Zegar = [] { return EncodeDate(2026, 3, 2) + EncodeTime(9, 30, 0, 0); };
        TobjDaneWizyty obj(system, KontekstWizyty{});
        obj.FRodzajObiektu = "P";
        obj.SetPacjent(pacjent);
        TdmRuchPrzychodni ruch(system);
        obj.SetQelObject("dmRuchPrzychodni", &ruch);
        // The visit, patient and doctor rows have to be open before SetobjDaneWizyty, which takes
        // the ordering person from them.
        ruch.RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {}, {Variant(wizyta)});
        obj.dmPacjenci().Pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = ?", {}, {Variant(pacjent)});
        obj.dmOsoby().Osoby.QuickExecSQL("SELECT * FROM OSOBY WHERE KLUCZ = ?", {}, {Variant(lekarz)});
        TdmBrokerWyrMed dm(system, c);
        dm.SetobjDaneWizyty(&obj);
        dm.WyrobyMedyczneOtwarcie();
        const std::string tekst = dm.TekstDokumentuZlecenia();
        // Comparing the whole text catches a missing office field as well as a wrong one. The
        // patient element closes at once, so this visit yields no confirmation of entitlement.
        EXPECT_EQ(tekst,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<dokument-zpo xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-zlecenia/v2.1\" typ-nad=\"S\" "
                  "ow-nad=\"06\" id-nad=\"060/000123\" id-inst-nad=\"1060000123\" id-tech-dokumentu=\"900\" "
                  "nr-wersji=\"1\" data-gen=\"2026-03-02T09:30:00\"><zlecenie>"
                  "<miejsce-wystawienia-zlecenia nazwa=\"Przychodnia Demonstracyjna Sp. z o.o.\" "
                  "regon=\"35100000500000\"><swd ow-nfz=\"06\" kod-swd=\"060/000123\"/>"
                  "<adres kod-poczt=\"31-130\" miejscowosc=\"Kraków\" ulica=\"Karmelicka\" nr-domu=\"10\"/>"
                  "</miejsce-wystawienia-zlecenia>"
                  "<pacjent typ-id-osoby=\"P\" id-osoby=\"56071412365\" nazwisko=\"Wójcik\" imie=\"Helena\" "
                  "plec=\"2\"/>"
                  "<okreslenie-wyrob-med><wyrob-med kod-mz=\"P.093\" kod-przedm=\"P.093.01\" "
                  "nazwa-przedm=\"Worek stomijny\"><rodzaj-zaopatrzenia><zaopatrzenie-pozostale lb-szt=\"2\"/>"
                  "</rodzaj-zaopatrzenia><uzasad-zaopatrz><kryterium-przyznania kod-kryterium=\"10\" "
                  "nazwa-kryterium=\"Stomia\"/></uzasad-zaopatrz></wyrob-med></okreslenie-wyrob-med>"
                  "<dane-dt-wystawienia data-wystawienia=\"2026-03-02\"><osoba-uprawniona typ-pers-zlec=\"11\" "
                  "id-zlec=\"1345678\" nazwisko=\"Kowalska\" imie=\"Anna\"/></dane-dt-wystawienia>"
                  "</zlecenie></dokument-zpo>\n");
        // The expected text above could itself break the schema, so the built one is validated
        // too. An empty string means no errors.
        EXPECT_EQ(messageschemas::SchemaErrorsAt(std::string(QEL_SOURCE_DIR) +
                                                     "/MODULES/NFZ/wyrmed/tests/data/dokument_zlecenia_v21_test.xsd",
                                                 tekst),
                  "");
        // The data sets are closed while the connection they read from still exists.
        obj.dmOsoby().Osoby.Close();
        obj.dmPacjenci().Pacjenci.Close();
        ruch.RuchPrzychodni.Close();
    }
    fs::remove_all(folder);
}

} // namespace
