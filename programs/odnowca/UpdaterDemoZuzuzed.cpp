/*
 * Builds two rooms with their staff, rights and bookings, and then the imaging setup of the
 * diagnostic room with one finished scan. AddDemoRooms has to run first, because
 * AddDemoRoomImaging finds the room by name, the patient by PESEL and the technician by login, and
 * appends to the settings already stored for the room. The rows belong to the caller's
 * transaction, but the folders and the result file are written to disk at once and a rollback does
 * not remove them.
 */
#include "UpdaterDemoZuzuzed.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"

#include <fstream>
#include <string>

namespace qel {

namespace {

// The name is joined into the statement because SQL cannot bind an object's name as a parameter;
// pass only fixed names from the code.
int Key(Transaction& tr, const char* generator)
{
    return static_cast<int>(QueryValue(tr, std::string("SELECT KLUCZ FROM ") + generator).AsInteger());
}

// Returns the new key, which the rights and bookings need.
int AddRoom(Transaction& tr, const std::string& name, const std::string& symbol, const std::string& group)
{
    const int key = Key(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, ?, 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(name), Variant(symbol), Variant(group)});
    return key;
}

// A user needs both parts: the OSOBY row and the database role for the login. GRANT takes no
// parameters, so the login is written into the statement in quotes, which makes it case-sensitive
// and means it must contain no double quote. The grant does not create the database user.
int AddUser(Transaction& tr, const std::string& surname, const std::string& firstName, const std::string& login,
            const std::string& group, const std::string& verifier)
{
    const int key = Key(tr, "DAJ_OSOBE");
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, AKTYWNA, CZYUZYTKOWNIK, HASLO, "
               "OSTATNIAZMHASLA, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, ?, ?, 'T', 'T', ?, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(surname), Variant(firstName), Variant(login), Variant(group), Variant(verifier)});
    ExecuteSql(tr, "GRANT QEL_USER TO USER \"" + login + "\"");
    return key;
}

// Adds one right for one person on one tab. Unit 0 is passed for the patient register, which
// belongs to neither room.
void Grant(Transaction& tr, int person, int unit, const std::string& tab, const std::string& right)
{
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, ?, ?, 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit), Variant(tab), Variant(right)});
}

} // namespace

void AddDemoRooms(Transaction& tr, const std::string& verifier)
{
    // The rooms come first because the rights below refer to their keys.
    const int diagnostic = AddRoom(tr, kDemoPracowniaDiagnostyczna, "USG", "D");
    const int treatment = AddRoom(tr, kDemoGabinetZabiegowy, "GZ", "Z");
    // The diagnostic room keeps the full visit data and offers two ICF codes
    // (the blank line between them is skipped by the menu).
    ExecuteSql(tr, "UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?",
               {Variant(std::string("[Domyslne]\r\nPelnDaneZuzuzed=T\r\n[ICF]\r\n.b280 - Ból\r\n.\r\n"
                                    ".d450 - Chodzenie\r\n")),
                Variant(diagnostic)});
    // The technician gets rights in both rooms, the nurse only in the treatment room; both
    // accounts store the same verifier.
    const int technician = AddUser(tr, "Zając", "Marek", kDemoTechnikLogin, "T", verifier);
    Grant(tr, technician, diagnostic, "DIAGNOSTYKA", "WIZYTY");
    Grant(tr, technician, treatment, "ZUZUZED", "WIZYTY");
    // Outside group "L" the procedure printouts want their right.
    Grant(tr, technician, diagnostic, "DIAGNOSTYKA", "PRNDOZODOR");
    Grant(tr, technician, treatment, "ZUZUZED", "PRNDOZODOR");
    Grant(tr, technician, diagnostic, "DIAGNOSTYKA", "KARTAPAC");
    Grant(tr, technician, 0, "MEDYCYNA", "PACJENCI");
    const int nurse = AddUser(tr, "Lis", "Joanna", kDemoPielegniarkaLogin, "P", verifier);
    Grant(tr, nurse, treatment, "ZUZUZED", "WIZYTY");
    Grant(tr, nurse, 0, "MEDYCYNA", "PACJENCI");

    // Today's bookings of the diagnostic room: a register patient's, and one
    // of the outside booking service whose patient is not in the register yet.
    const int patient = Key(tr, "DAJ_PACJENTA");
    // The PESEL has to fit the other data: 660315 at its start is the birth date 1966-03-15, and
    // the even tenth digit means a woman. AddDemoRoomImaging searches for the same number, so a
    // change is needed there too.
    ExecuteSql(tr,
               "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, ADRMIEJSCOWOSC, ADRULICA, "
               "ADRDOM, ADRKODPOCZTOWY, KASACHORYCH, UTWORZYL, UTWORZONO) VALUES (?, 'Kaczmarek', 'Zofia', "
               "'66031509866', CAST('1966-03-15' AS DATE), 'K', 'Kraków', 'Długa', '12', '31-147', '06', 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(patient)});
    // A null surname means a patient of the register; any other sets the portal mark to 1. The
    // database counts the time from 9:00 of the current day, so 30 gives 9:30. The cast is there
    // because a bare parameter in DATEADD has no type of its own.
    auto booking = [&](const Variant& who, int minutes, const Variant& surname, const Variant& name) {
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, "
                   "NA_KIEDY, ZNANYLEKARZ, ZNL_NAZWISKO, ZNL_IMIE, PODSTAWA) VALUES (NEXT VALUE FOR GEN_ZLECENIA, ?, "
                   "?, CURRENT_TIMESTAMP, 'G', 'J', 'D', ?, ?, DATEADD(CAST(? AS INTEGER) MINUTE TO DATEADD(9 HOUR TO "
                   "CAST(CURRENT_DATE AS TIMESTAMP))), ?, ?, ?, 'B')",
                   {who, Variant(diagnostic), Variant(diagnostic), Variant(diagnostic), Variant(minutes),
                    surname.IsNull() ? Variant() : Variant(1), surname, name});
    };
    booking(Variant(patient), 0, Variant(), Variant());
    // Patient -1 stands for somebody without a register entry, so the name is kept in the order
    // itself.
    booking(Variant(-1), 30, Variant(std::string("Pawlak")), Variant(std::string("Adam")));

    // The diagnostic room's own procedure of the dictionary, found by its
    // ICD-9 code; the patient's booking orders it and a second one.
    auto procedure = [&](const char* icd9) {
        return static_cast<int>(
            QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE MKPM = ?", {Variant(std::string(icd9))}).AsInteger());
    };
    // Only this procedure is entered as the room's own; the second is ordered without being on the
    // room's list.
    const int abdomen = procedure("88.76");
    ExecuteSql(tr, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, UTWORZYL, UTWORZONO) VALUES (?, ?, 1, CURRENT_TIMESTAMP)",
               {Variant(diagnostic), Variant(abdomen)});
    const int thyroid = procedure("88.71");
    // The booking took its key inside the INSERT, so it has to be read back. The patient is new
    // and has one booking, and the other booking has patient -1, so one row matches.
    const Variant order = QueryValue(tr, "SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND WYK_ZAKLAD = ?",
                                     {Variant(patient), Variant(diagnostic)});
    int item = 0;
    // Positions start at 1 because the counter is raised before it is used: the items get 1 and 2.
    for (int key : {abdomen, thyroid})
        ExecuteSql(tr,
                   "INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {order, Variant(++item), Variant(key)});
}

void AddDemoRoomImaging(Transaction& tr, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    // The key is found through the name constant that AddDemoRooms used, so no key has to be
    // passed between the two functions.
    const Variant room = QueryValue(tr, "SELECT KLUCZ FROM ZAKLADY WHERE NAZWA = ?",
                                    {Variant(std::string(kDemoPracowniaDiagnostyczna))});
    struct System {
        const char* section;
        const char* kind;
        const char* name;
        const char* subfolder;
        const char* extra;
    };
    const System systems[] = {
        {"AGFA", "AGFA", "PACS Agfa", "agfa", ".KodZewnetrzny=PACS\r\n.KodSystemu=STARVEL\r\n"},
        {"PIXEL", "PIXEL", "Pixel RIS/PACS", "pixel", ".Expacs=pixel.local\r\n"},
        {"ALTRS", "ALTRS", "Vuvidir RIS", "vuvidir", ""}};
    // Every line under this heading starts with a dot, the inner section names included, so a line
    // added to "extra" needs the dot and its own line ending.
    std::string definitions = "[DefinicjePACS]\r\n";
    for (const System& s : systems) {
        const fs::path base = folder / "pacs" / s.subfolder;
        // Folders that already exist are left as they are, so the demo can be built again in the
        // same place.
        for (const char* sub : {"wej", "wyj", "arch"})
            fs::create_directories(base / sub);
        definitions += std::string(".[") + s.section + "]\r\n.Typ=" + s.kind + "\r\n.NAZWA=" + s.name +
                       "\r\n.Katalog_wej=" + (base / "wej").string() + "\r\n.Katalog_wyj=" +
                       (base / "wyj").string() + "\r\n.Katalog_arch=" + (base / "arch").string() +
                       "\r\n.Plik_wyj=USG\r\n.KodUrzadzenia=USG\r\n" + s.extra;
    }
    // Appended, so the visit and ICF settings from AddDemoRooms stay; that text ends with a line
    // break, which lets the new heading start its own line. COALESCE is needed because joining
    // text to null gives null in SQL.
    ExecuteSql(tr, "UPDATE ZAKLADY SET DANE = COALESCE(DANE, '') || ? WHERE KLUCZ = ?", {Variant(definitions), room});

    // Yesterday's abdominal scan of the booked patient, registered in Pixel;
    // its description came back.
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '66031509866'");
    const Variant technician =
        QueryValue(tr, "SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoTechnikLogin))});
    // The key links the history row with the result: it is repeated in the file's name and in the
    // message's identifiers.
    const int study = Key(tr, "DAJ_HISTORIA");
    // Type and procedure key are copied from the dictionary row, so without a procedure coded
    // 88.76 no history row would be inserted.
    ExecuteSql(tr,
               "INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, OSOBA, DATA, TYP, PROCEDURA, ILOSC, TYPPACS, ETAPPACS, "
               "UTWORZYL, UTWORZONO) SELECT ?, ?, ?, ?, DATEADD(-1 DAY TO CURRENT_TIMESTAMP), TYP, KLUCZ, 1, "
               "'PIXEL', 'Z', 1, CURRENT_TIMESTAMP FROM PROCEDURY WHERE MKPM = '88.76'",
               {Variant(study), patient, room, technician});
    // Placed in the input folder that the definition above names for this system; study 57 gives
    // "USG57.HL7".
    const fs::path result = folder / "pacs" / "pixel" / "wej" / ("USG" + std::to_string(study) + ".HL7");
    // Binary mode keeps the single carriage returns, which separate HL7 segments, from being
    // altered on any platform.
    std::ofstream out(result, std::ios::binary);
    // Yesterday at 10:15:00, written as one run of digits: a demo built on 2 December 2026 gives
    // 20261201101500.
    const std::string described = FormatDateTime("yyyymmdd", Today() - 1) + "101500";
    out << "MSH|^~\\&|RIS|PIXEL|S.TARVEL|S.TARVEL|" << described << "||ORU^R01|" << study << "|P\rPID||"
        << patient.AsInteger() << "||66031509866\rORC|SC|" << study
        << "|||CM\rOBX|1|TX|USG||Watroba, trzustka i nerki bez zmian.|http://expacs/viewer?badanie=" << study
        << "|||||F|||" << described << "||^Zajac^Marek\r";
    // A stream that failed to open stays failed through the writes, so this one check covers
    // opening as well. The exception leaves it to the caller to undo the rows.
    if (!out)
        throw Error("Nie można zapisać pliku " + result.string());
}

} // namespace qel
