/*
 * Sets up a demonstration installation in one folder and reports the outcome as an exit code. A
 * replaceable maker first produces the main and the documents database; then one connection to the
 * main database and one transaction on it are used to fill it, with the keys of units and persons
 * passed from helper to helper. Role grants on both databases follow the commit, and system.ini is
 * written last. A main database file in the folder counts as a finished demonstration, so a failed
 * run deletes what it made and the next one starts from nothing.
 */
#include "UpdaterDemo.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <system_error>
#include <utility>

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "QelSqlScript.h"
#include "UpdaterCore.h"
#include "UpdaterDemoDefinicje.h"
#include "UpdaterDemoGabinet.h"
#include "UpdaterDemoLaboratorium.h"
#include "UpdaterDemoLeki.h"
#include "UpdaterDemoNastepnyRok.h"
#include "UpdaterDemoDeklaracje.h"
#include "UpdaterDemoNfz.h"
#include "UpdaterDemoP1.h"
#include "UpdaterDemoPortal.h"
#include "UpdaterDemoPlanKont.h"
#include "UpdaterDemoAdministrator.h"
#include "UpdaterDemoCeny.h"
#include "UpdaterDemoRozliczenia.h"
#include "UpdaterDemoSlowniki.h"
#include "UpdaterDemoSrodki.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoSzpital.h"
#include "UpdaterDemoCzasPracy.h"
#include "UpdaterDemoGrafiki.h"
#include "UpdaterDemoInstalacjeNFZ.h"
#include "UpdaterDemoTerminarz.h"
#include "UpdaterDemoWspolne.h"
#include "UpdaterDemoWyrazenia.h"
#include "UpdaterDemoRejestrVat.h"
#include "UpdaterDemoSalda.h"
#include "UpdaterDemoZuzuzed.h"
#include "UpdaterDemoWyroby.h"
#include "UpdaterDemoUmowy.h"
#include "UpdaterDemoZlecenia.h"
#include "UpdaterDemoDekretacja.h"
#include "UpdaterDemoDyzury.h"
#include "UpdaterDemoTablica.h"
#include "UpdaterDemoKasaBank.h"
#include "UpdaterDemoPowiadomienia.h"
#include "UpdaterDemoEwus.h"
#include "UpdaterDemoKolejki.h"
#include "UpdaterDemoZnanyLekarz.h"
#include "UpdaterDemoFaktury.h"
#include "UpdaterDemoKartyPacjenta.h"
#include "UpdaterDemoCentrala.h"

namespace qel {

namespace fs = std::filesystem;

using namespace demo;

namespace {


// Only the path is set, every other option keeps its default. The same options serve for making a
// file and for opening it later.
ConnectionOptions Embedded(const fs::path& file) {
    ConnectionOptions options;
    options.database = file.string();
    return options;
}

// Builds the settings from an empty list, so nothing of an earlier system.ini is carried over. It
// is called for a fresh demonstration and for an existing one whose file is missing; the key
// file's path is entered only when that file is in the folder, so the second case gets it back
// too.
void WriteDemoIni(const fs::path& folder) {
    TQelParamList ini;
    if (fs::exists(folder / kDemoSecretKeyFile))
        ini.WriteAsString("PROGRAM", "KluczSekretow", (folder / kDemoSecretKeyFile).string());
    // RunDemoSetup has already made the folder absolute, so the stored path does not depend on the
    // directory a program is started from.
    ini.WriteAsString(kDemoProfile, "SERVER NAME", (folder / kDemoMainFile).string());
    // The login window opens with the administrator and this profile preset;
    // the password is never kept here.
    ini.WriteAsString("OSOBA", "UZYTKOWNIK", kDemoAdminLogin);
    // This value has to equal the section name that holds SERVER NAME above; both come from
    // kDemoProfile.
    ini.WriteAsString("OSOBA", "BAZA", kDemoProfile);
    // The procedures program reads its imaging systems' results.
    ini.WriteAsString("PROGRAM", "IMPORTHL7", "TAK");
    // The desk's telephone extension at the exchange.
    ini.WriteAsString("PROGRAM", "CC_NR_WEWNETRZNY", kDemoExtension);
    const std::string path = (folder / "system.ini").string();
    // What a failed write leads to depends on the caller's place: during setup the error removes
    // the new databases, while for an existing demonstration it only gives exit code 1.
    if (!ini.WriteToFile(path)) throw Error("Nie można zapisać pliku " + path);
}

// The administrator's full right to the unit's visits (the people register
// included): the unit shows in the doctor's program and its data may be
// edited.
void GrantUnit(Transaction& tr, int person, int unit) {
    // DOTYCZY holds the unit's key, so the right covers one unit and the function is called once
    // for each. The register rights below store 0 there instead.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, 'DOZODORY', 'WIZYTY', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit)});
}

// The administrator's full right to the registers of persons, firms and
// units ("Kartoteki").
void GrantRegisters(Transaction& tr, int person) {
    // The three rows differ only in PRAWO; the patient right after the loop is separate because it
    // belongs to another ZAKLADKA.
    for (const char* right : {"OSOBY", "FIRMY", "ZAKLADY"})
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'O', 'F', 0, 'KARTOTEKI', ?, 'NEW', 1, CURRENT_TIMESTAMP)",
                   {Variant(person), Variant(right)});
    // The patient register of the programs' patient form.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', 0, 'MEDYCYNA', 'PACJENCI', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person)});
}

// The administrator's full right to the warehouse register (products), to
// the stock of the unit's drug kit and to the unit's drugs.
void GrantWarehouse(Transaction& tr, int person, int unit) {
    // This right is not tied to a unit and has 0 in DOTYCZY; the two after it carry the unit's
    // key.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', 0, 'KARTOTEKI', 'PRODUKTYMAG', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person)});
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, 'MAGAZYNY', 'STANYMAGAZYNU', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit)});
    // The office's drugs and formulary ("Produkty farmakologiczne").
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, 'DOZODORY', 'RECEPTARIUSZ', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit)});
}

// Inserts one person and returns the key that rights and later helpers refer to. An empty group or
// verifier is passed as an empty Variant, not as an empty string. For example group "L", user
// false and verifier "" give GRUPA 'L', CZYUZYTKOWNIK 'N' and no password value.
int AddPerson(Transaction& tr, const std::string& surname, const std::string& firstName, const std::string& login,
              const std::string& group, bool user, const std::string& verifier) {
    const int key = NewKey(tr, "DAJ_OSOBE");
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, AKTYWNA, CZYUZYTKOWNIK, HASLO, "
               "OSTATNIAZMHASLA, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, ?, ?, 'T', ?, ?, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(surname), Variant(firstName), Variant(login),
                group.empty() ? Variant() : Variant(group), Variant(user ? "T" : "N"),
                verifier.empty() ? Variant() : Variant(verifier)});
    return key;
}

// The installation's own firm, which the printouts name as the provider and
// the P1 documents take their provider from: registered, with its address,
// and owning both offices.
void AddDemoFirm(Transaction& tr, std::initializer_list<int> units) {
    // The key is fetched before the insert because three places need it: the firm's own row, FIRMA
    // of each unit and the system variables.
    const int key = NewKey(tr, "DAJ_FIRME");
    ExecuteSql(tr,
               "INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NAZWA2, SKROT, IDENT, NIP, NIPBEZKRESEK, REGON, "
               "KSIEGA_REJESTROWA, ADRKRAJ, ADRKODKRAJU, ADRWOJEWODZTWO, ADRPOWIAT, ADRGMINA, ADRMIEJSCOWOSC, "
               "ADRKODPOCZTOWY, ADRULICA, ADRDOM, ADRPOCZTA, ADRTELEFON, AKTYWNA, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Przychodnia Demonstracyjna Sp. z o.o.', 'Przychodnia Demonstracyjna', 'Sp. z o.o.', "
               "'PRZYCHODNIA', 'DEMO', '676-000-00-26', '6760000026', '351000005', '000000012345', 'Polska', 'PL', "
               "'małopolskie', 'Kraków', 'Kraków', 'Kraków', '31-130', 'Karmelicka', '10', 'Kraków', "
               "'+48 123456789', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(key)});
    // Its 14-digit REGON and its identifier in P1 name it to P1 with its
    // register book number; its provider code and NFZ installation name it in
    // the device orders.
    ExecuteSql(tr, "UPDATE FIRMY SET REGON14 = '35100000500000', KOD_SWIADCZ = '060/000123', P1_OID = '000000123456' "
                   "WHERE KLUCZ = ?",
               {Variant(key)});
    // The offices' phone is the one P1 documents give for their author.
    for (int unit : units)
        ExecuteSql(tr, "UPDATE ZAKLADY SET FIRMA = ?, TELEFON = '123456789' WHERE KLUCZ = ?",
                   {Variant(key), Variant(unit)});
    // ZMIENNE keeps many settings in one text, so it is read whole, changed and written back
    // whole. Building a new list here would drop the documents database's address, which
    // SetDocumentsDatabase has put in the same text earlier in this transaction.
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsInteger("Firma", "Klucz", key);
    variables.WriteAsString("Firma", "InstalacjaRUMDlugi", "1060000123");
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
}

// The documents database's address in the system variables, read at login.
void SetDocumentsDatabase(Transaction& tr, const std::string& address) {
    // The same read, change and write back as in AddDemoFirm, so whatever the creation scripts
    // left in the text stays.
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsString("Firma", "BazaDokumentow", address);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
}

// The default maker. The creation step comes first because the upgrade reads the version row it
// needs from the database. The connection is local and ends with the function, before RunDemoSetup
// opens the file for filling.
void CreateAndUpgrade(const std::string& file, const std::string& scripts, bool documents) {
    Connection connection(Embedded(file));
    CreateDatabaseWithScript(connection, scripts, documents);
    UpgradeDatabase(connection, scripts);
}

} // namespace

// Takes one character of each class, fills up from all classes together, then shuffles from the
// end: each position swaps with a random one at or before it, itself included, which makes every
// order equally likely. The alphabets leave out I, O, l, 0 and 1, which are easily misread when
// the password is copied from the screen.
std::string GenerateDemoPassword(int length) {
    static constexpr char kUpper[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr char kLower[] = "abcdefghijkmnopqrstuvwxyz";
    static constexpr char kDigits[] = "23456789";
    // 24 upper-case letters, 25 lower-case letters and 8 digits, 57 characters to choose from.
    const std::string all = std::string(kUpper) + kLower + kDigits;
    // A shorter request, zero or negative included, still gives one character of each class:
    // asking for 1 returns 3.
    if (length < 3) length = 3;
    std::random_device random;
    // The distribution includes both its bounds, hence size() - 1; an empty alphabet would wrap
    // that value round.
    auto pick = [&](const std::string& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::string password;
    password += pick(kUpper);
    password += pick(kLower);
    password += pick(kDigits);
    while (static_cast<int>(password.size()) < length) password += pick(all);
    // The three forced classes should not always stand first.
    for (size_t i = password.size() - 1; i > 0; --i)
        std::swap(password[i], password[std::uniform_int_distribution<size_t>(0, i)(random)]);
    return password;
}

int RunDemoSetup(const std::string& folderText, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    return RunDemoSetup(folderText, programFolder, out, err, CreateAndUpgrade);
}

// Works in three stages. Checking the folder comes first, and a failure there deletes nothing.
// Then the password is chosen. Last come making and filling, where any standard exception removes
// both databases and the key file. A new check that may refuse the folder belongs in the first
// stage, before there is anything to clean up.
int RunDemoSetup(const std::string& folderText, const std::string& programFolder, std::ostream& out,
                 std::ostream& err, const DemoDatabaseMaker& make) {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist yet, so a folder still to be
    // created passes here and is made below.
    const fs::path folder = fs::weakly_canonical(fs::absolute(folderText), ec);
    if (ec || folderText.empty()) {
        err << "Nieprawidłowy katalog: " << folderText << "\n";
        return 1;
    }
    const fs::path mainFile = folder / kDemoMainFile;
    const fs::path documentsFile = folder / kDemoDocumentsFile;
    try {
        fs::create_directories(folder);
        // The file's existence alone decides; neither database is opened or brought up to date.
        // That is why a failed run must not leave this file behind.
        if (fs::exists(mainFile)) {
            if (!fs::exists(folder / "system.ini")) WriteDemoIni(folder);
            out << "Baza demonstracyjna już istnieje: " << mainFile.string() << "\n";
            return 0;
        }
        // Refusing here also protects a documents database this run did not make: the cleanup at
        // the end would otherwise delete it after a failure.
        if (fs::exists(documentsFile)) {
            err << "Katalog zawiera już bazę dokumentów bez bazy głównej: " << documentsFile.string() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }

    std::string password;
    bool generated = false;
    // A variable that is set but empty counts as not given, and a password is generated.
    if (const char* given = std::getenv(kDemoPasswordVariable); given && *given) {
        password = given;
    } else {
        password = GenerateDemoPassword();
        // Remembered for the closing message: a generated password has to be shown, a given one is
        // referred to by the variable's name only.
        generated = true;
    }

    try {
        // Both files must be complete before filling starts, as some helpers get the documents
        // database's path and AddDemoManager connects to it. The last argument tells the maker
        // which of the two it is making.
        make(mainFile.string(), MainScriptFolder(programFolder), false);
        make(documentsFile.string(), DocumentsScriptFolder(programFolder), true);

        // Declared before the transaction, so when an exception unwinds the block the transaction
        // is destroyed first, while its connection still exists.
        Connection connection(Embedded(mainFile));
        connection.Connect();
        Transaction tr(connection);
        SetDocumentsDatabase(tr, documentsFile.string());
        const int family = AddUnit(tr, "Gabinet lekarza rodzinnego", "GLR");
        const int internal = AddUnit(tr, "Poradnia internistyczna", "PI");
        // The units have to exist by now: the firm's key is written into their rows.
        AddDemoFirm(tr, {family, internal});
        AddDemoP1Settings(tr, folder);
        AddDemoPortalIdentifiers(tr, folder);
        // The database receives the result of HashPassword, never the password itself; it is
        // computed anew for each account that shares the password.
        const int admin = AddPerson(tr, "Administrator", "", kDemoAdminLogin, "", true, HashPassword(password));
        GrantUnit(tr, admin, family);
        GrantUnit(tr, admin, internal);
        GrantRegisters(tr, admin);
        GrantWarehouse(tr, admin, family);
        // The demo doctor signs in with the administrator's password.
        const int doctor = AddPerson(tr, "Kowalska", "Anna", kDemoDoctorLogin, "L", true, HashPassword(password));
        // The right-to-practise number, PESEL and kind of staff the NFZ asks of
        // whoever gives a service.
        ExecuteSql(tr, "UPDATE OSOBY SET SYMBOL = '1345678', PESEL = '75041234565', PLEC = 'K', TYP_PERSONELU = '11' "
                       "WHERE KLUCZ = ?",
                   {Variant(doctor)});
        AddDemoDoctorCertificate(tr, folder, doctor);
        // A doctor for the records rather than for signing in: the user flag is 'N' and there is
        // no verifier.
        const int second = AddPerson(tr, "Nowak", "Piotr", "Piotr Nowak", "L", false, "");
        ExecuteSql(tr, "UPDATE OSOBY SET SYMBOL = '2345679', PESEL = '68110523459', PLEC = 'M', TYP_PERSONELU = '11' "
                       "WHERE KLUCZ = ?",
                   {Variant(second)});
        AddPerson(tr, "Wiśniewska", "Ewa", "Ewa Wiśniewska", "P", false, "");
        // Sample data is read from beside the program, not from the demonstration's folder.
        const fs::path data = fs::path(programFolder) / "demo";
        AddDemoDictionaries(tr, family, data);
        AddDemoFormSet(tr);
        AddDemoLaboratory(tr);
        AddDemoOffice(tr, family, doctor);
        AddDemoRosters(tr, family, doctor);
        AddDemoHospital(tr, family, doctor);
        AddDemoPlannedVisits(tr, family, doctor);
        AddDemoConsents(tr, doctor);
        AddDemoSettings(tr, family, internal);
        AddDemoMedicalEvents(tr, family, doctor);
        AddDemoReferrals(tr, family, doctor, data);
        AddDemoOfficeOrders(tr, family, doctor);
        // The firm's key is read back from the unit, where AddDemoFirm put it, so this call cannot
        // move above that one.
        AddDemoDrugAdministration(connection, tr, family, doctor,
                                  static_cast<int>(QueryValue(tr, "SELECT FIRMA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(family)}).AsInteger()));
        AddDemoDrugs(tr, family, doctor, internal, admin);
        AddDemoPharmindex(tr);
        AddDemoPrescriptions(tr, family, doctor);
        AddDemoNumberPools(tr, doctor);
        AddDemoDeviceOrders(connection, tr, data);
        // The date is taken once, so all helpers given a year or month agree even when the run
        // passes midnight.
        int year = 0, month = 0, day = 0;
        DecodeDate(Today(), year, month, day);
        AddDemoNfz(tr, {{"GLR", family}, {"PI", internal}}, data, year);
        // The settlement is for the month before, but stays within the year: July gives 6, and
        // January gives 1 instead of last December.
        AddDemoNfzSettlement(tr, year, month > 1 ? month - 1 : 1);
        AddDemoAccountingDictionaries(tr, year);
        AddDemoChartOfAccounts(tr, year);
        AddDemoDocumentDefinitions(tr, year);
        AddDemoExpressions(tr, year);
        AddDemoNextYearChart(connection, tr);
        // The kit's day is posted in the books of its own year: a demo made
        // in January opens December's chart and the kit's register for it.
        const int kitYear = DemoDrugKitYear(tr);
        // The current year's chart is already open, so only a different year needs its own. With a
        // kit day in December 2023 and a run in January 2024, kitYear is 2023 and the three calls
        // repeat for it; a result of 0 skips them.
        if (kitYear > 0 && kitYear != year) {
            AddDemoChartOfAccounts(tr, kitYear);
            AddDemoDrugKitDefinition(tr, kitYear);
            AddDemoExpressions(tr, kitYear);
        }
        // Without a kit year the posting falls back on the current year, whose books were opened
        // above.
        AddDemoDrugKitPosting(connection, tr, kitYear > 0 ? kitYear : year);
        AddDemoFixedAssets(tr, family, year);
        AddDemoVatRegister(tr, year, month);
        AddDemoInvoiceMonth(tr, year, month);
        // The day's cash report first: it takes the report number 1, the
        // invoice's later cash payment the next.
        AddDemoCashAndTransfers(connection, tr, year, month, doctor);
        AddDemoSettlements(tr, year);
        GrantDemoRegisterRights(tr, admin, year);
        AddDemoPrices(tr, family, doctor);
        AddDemoContracts(tr, family, year, month);
        AddDemoPatientSettlement(tr, family, doctor);
        // This helper opens its own connection to the documents database, separate from the
        // transaction used here.
        AddDemoManager(tr, HashPassword(password), documentsFile.string());
        AddDemoNfzBranches(tr);
        AddDemoRooms(tr, HashPassword(password));
        AddDemoRoomImaging(tr, folder);
        AddDemoRegistrationDesk(tr, documentsFile.string(), admin, {family, internal}, HashPassword(password));
        AddDemoSchedules(tr, family, internal, doctor);
        AddDemoWorkedTime(tr, family, doctor);
        AddDemoGeneratedDuties(connection, tr);
        AddDemoBoardBookings(tr);
        AddDemoMedicalDevicesAndSchools(tr);
        AddDemoNfzInstallation(tr, {family, internal});
        AddDemoNotices(tr, family);
        AddDemoDeclarations(tr, doctor);
        AddDemoEwusChecks(tr, folder, family);
        AddDemoBookingPortal(tr, folder, doctor, family, internal);
        AddDemoPatientDeclarations(tr);
        AddDemoCentralQueues(tr, family);
        AddDemoPatientCardPlans(tr, family);
        AddDemoCallCentre(tr, folder);
        // The grants below run on the connection and not through this transaction, so they come
        // after its commit. An error from here on can no longer be rolled back; deleting the files
        // is what undoes it.
        tr.Commit();
        // The administrator works through the programs' role, as every user.
        for (const char* login : {kDemoAdminLogin, kDemoDoctorLogin})
            connection.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + login + "\"");
        connection.Disconnect();
        // Roles and their members belong to a single Firebird database, so the grants made in the
        // main one have to be repeated here.
        Connection documents(Embedded(documentsFile));
        documents.Connect();
        for (const char* login : {kDemoAdminLogin, kDemoDoctorLogin})
            documents.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + login + "\"");
        documents.Disconnect();
        // Written last, when a key file made during filling would already be in the folder and its
        // path can be recorded.
        WriteDemoIni(folder);
    } catch (const std::exception& e) {
        // The connections were local to the try block and are gone by now, so they no longer hold
        // the files deleted below.
        WipeString(password);
        // A half-made demonstration would be taken as finished next time.
        fs::remove(mainFile, ec);
        // The error_code form does not throw, so a file that is missing or cannot be deleted does
        // not hide the error that brought the run here.
        fs::remove(documentsFile, ec);
        // The key file goes as well, because WriteDemoIni records its path whenever it finds one.
        fs::remove(folder / kDemoSecretKeyFile, ec);
        // A script syntax error has a second text with the details. SilentAbort prints nothing,
        // yet the exit code is still 1.
        if (const auto* syntax = dynamic_cast<const SqlScriptSyntaxError*>(&e))
            err << syntax->what() << "\n" << syntax->detail() << "\n";
        else if (!dynamic_cast<const SilentAbort*>(&e))
            err << e.what() << "\n";
        return 1;
    }

    out << "Utworzono bazę demonstracyjną: " << mainFile.string() << "\n"
        << "Baza dokumentów: " << documentsFile.string() << "\n"
        << "Plik konfiguracji: " << (folder / "system.ini").string() << "\n";
    // The only time a generated password can be read: the databases hold just its hash and the
    // copy in memory is wiped below.
    if (generated)
        out << "Hasło użytkowników " << kDemoAdminLogin << " i " << kDemoDoctorLogin
            << " (pokazywane tylko teraz): " << password << "\n";
    else
        out << "Hasło użytkowników " << kDemoAdminLogin << " i " << kDemoDoctorLogin << " ze zmiennej "
            << kDemoPasswordVariable << "\n";
    WipeString(password);
    return 0;
}

} // namespace qel
