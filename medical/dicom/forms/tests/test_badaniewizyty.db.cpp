// What the DICOM dialog reads of a real visit object: the current patient
// and the current procedure record of its history module.
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dlgDicomServer.h"
#include "oDaneWizyty.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

// The rows are linked by fixed keys: history record 4711 points to patient 1, unit 10 and
// procedure 77, so the values checked below can be traced back to these inserts.
class BadanieWizyty : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Pracownia RTG', 'P', '')");
        // PESEL is empty while DOWOD and NUMER are both filled, so a wrong fallback order would
        // show up as A100 instead of ABC123456.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DOWOD, NUMER, PLEC, DATAURODZENIA, ADRMIEJSCOWOSC) "
             "VALUES (1, 'Nowak', 'Anna', '', 'ABC123456', 'A100', 'K', '1980-01-01', 'Kraków')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, MKPM) VALUES (77, 'RTG klatki piersiowej', 'RTG1', '87.44')");
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, DATA, RODZAJ, TYP, PROCEDURA) "
             "VALUES (4711, 1, 10, '2026-12-18 10:15:00', 'B', 'G', 77)");
    }
};

TEST_F(BadanieWizyty, ThePatientAndTheCurrentRecordFeedTheWorklist)
{
    TobjDaneWizyty wizyta(*system_, KontekstWizyty{});
    wizyta.dmPacjenci().PacjenciOtworz(1);
    wizyta.dmHistoria().HistoriaOtworz(4711);
    // The patient and the history record have to be open before this call, because the default
    // source reads their current rows.
    const BadanieDicom b = TdlgDicomServer::ZrodloBadania()(&wizyta);
    EXPECT_EQ(b.Nazwisko, "Nowak");
    EXPECT_EQ(b.Imie, "Anna");
    EXPECT_EQ(b.Plec, "K");
    EXPECT_NE(b.NaglowekPacjenta.find("Nowak"), std::string::npos) << b.NaglowekPacjenta;
    EXPECT_EQ(b.Klucz, 4711);
    EXPECT_EQ(b.Mkpm, "87.44");
    EXPECT_EQ(b.SymbolProcedury, "RTG1");
    EXPECT_EQ(b.OpisProcedury, "RTG klatki piersiowej");
    // The study UID is the root, a dot and the record's key, so key 4711 gives a UID ending in
    // .99.4711.
    const DaneWorklisty d = DaneWorklistyBadania(b, "1.2.826.0.1.3680043.2.99");
    EXPECT_EQ(d.PatientID, "ABC123456") << "no PESEL: the identity document";
    EXPECT_EQ(d.PatientBirthDate, "19800101");
    EXPECT_EQ(d.StartDate, "20261218");
    EXPECT_EQ(d.StartTime, "101500");
    EXPECT_EQ(d.AccessionNumber, "4711");
    EXPECT_EQ(d.StudyInstanceUID, "1.2.826.0.1.3680043.2.99.4711");
    EXPECT_EQ(d.ProcedureID, "87.44");

    // Without a visit object both stay empty and the patient has no identifier.
    const BadanieDicom none = TdlgDicomServer::ZrodloBadania()(nullptr);
    // Key 0 is the struct's default, and with all three identifiers empty the lookup throws
    // instead of returning an empty string.
    EXPECT_EQ(none.Klucz, 0);
    EXPECT_THROW(IdentyfikatorPacjenta(none), Error);
}
