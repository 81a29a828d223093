/*
 * Turns a user's stored rights into a list of named yes/no states and prepares a laboratory order
 * from the current stay. Rights read by level add several states at once, single rights add one,
 * and both kinds end up in the same list, which StanRejestracji searches by name. The order is
 * filled in the controller's own datasets and is not posted here, so the caller has to post or
 * cancel it. The remaining functions only compose texts and state lists from their arguments.
 */
#include "ObslugaRejestracji.h"

#include "QelProgram.h"
#include "QelRights.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <cmath>
#include <optional>

namespace qel {

namespace {

constexpr const char* kTak = "YES";
constexpr const char* kPoziomy = "SEEK;EDIT;NEW";

// The accepted values are one text separated by semicolons; with kPoziomy a single right counts as
// held at any of the three levels.
bool Prawo(TQelProgram& program, const std::string& zakladka, const std::string& prawo,
           const std::string& akceptowane, bool domyslne = false)
{
    return HasUserRight(program, zakladka, prawo, 0, false, domyslne, akceptowane);
}

// The levels SEEK, EDIT, NEW of a right under a prefix, as the window
// template's rights reader sets them, and the summary state when any holds.
void Poziomy(TQelProgram& program, StanyNazwane& stany, const std::string& zakladka, const std::string& prawo,
             const std::string& domyslne, const std::string& prefiks, RightKind rodzaj, const std::string& suma)
{
    // Stays empty for SYSDBA, without a database or with a user key of 0 or less; UserRightLevels
    // then has only the default and the SYSDBA flag to go by.
    std::optional<std::string> zapisane;
    if (!program.IsSysdba() && program.Database() && program.UserKey() > 0)
        zapisane = ReadUserRight(*program.Database(), program.UserKey(), zakladka, prawo, 0);
    const std::vector<std::string> poziomy = UserRightLevels(rodzaj, zapisane, domyslne, program.IsSysdba(), false);
    bool ktorykolwiek = false;
    for (const char* poziom : {"SEEK", "EDIT", "NEW"}) {
        bool jest = false;
        for (const std::string& p : poziomy)
            jest = jest || p == poziom;
        // The name is the prefix joined to the level, so "PRN" and "SEEK" give "PRNSEEK". A level
        // not held is added as false, not left out.
        stany.emplace_back(prefiks + poziom, jest);
        ktorykolwiek = ktorykolwiek || jest;
    }
    stany.emplace_back(suma, ktorykolwiek);
}

} // namespace

StanyNazwane StanyUzytkownikaRejestracji(TQelProgram& program)
{
    StanyNazwane s;
    Poziomy(program, s, "MEDYCYNA", "PACJENCI", "", "PACJENCI", RightKind::F, "PACJENCI");
    Poziomy(program, s, "MEDYCYNA", "DEKLARACJE", "", "DEKLARACJE", RightKind::F, "DEKLARACJE");
    s.emplace_back("DOKUMENTY", Prawo(program, "MEDYCYNA", "DOKUMENTY", kPoziomy));
    s.emplace_back("KARTYPACJENTA", Prawo(program, "KARTOTEKI", "KARTYPACJENTA", kPoziomy));
    s.emplace_back("ROZLICZANIE", Prawo(program, "MEDYCYNA", "ROZLICZANIE", kTak));
    s.emplace_back("SMSMAIL", Prawo(program, "ADMINISTRACYJNE", "SMSMAIL", kTak));
    s.emplace_back("CZASPRACY", Prawo(program, "KARTOTEKI", "CZASPRACY", kPoziomy));
    s.emplace_back("GRAFIKI", Prawo(program, "MEDYCYNA", "GRAFIKI", kPoziomy));
    // Unlike the two calls above, this one passes the default level "SEEK", and its summary state
    // is named differently from its prefix.
    Poziomy(program, s, "MEDYCYNA", "PRNREJESTRACJA", "SEEK", "PRN", RightKind::R, "PRNREJESTRACJA");
    // Granted to a user who has no value stored.
    s.emplace_back("PRNDEKLARACJE", Prawo(program, "MEDYCYNA", "PRNDEKLARACJE", kPoziomy, true));
    s.emplace_back("ZESTDOZODOR", Prawo(program, "MEDYCYNA", "ZESTDOZODOR", kPoziomy, true));
    s.emplace_back("ZESTREJESTRACJI", Prawo(program, "MEDYCYNA", "ZESTREJESTRACJI", kPoziomy, true));
    s.emplace_back("PRNKOLEJKI", Prawo(program, "NFZ", "PRNKOLEJKI", kPoziomy));
    return s;
}

bool PrawoIPacjenta(TQelProgram& program) { return Prawo(program, "ADMINISTRACYJNE", "IHASLA", kTak); }

// Two inputs feed three pairs of states, so the three services cannot differ from one another
// here.
StanyNazwane StanyUslugNFZ(bool jestDostep, bool jestUzytkownik)
{
    return {{"PRAWODOEWUS", jestDostep},  {"USEREWUS", jestUzytkownik},   {"PRAWODOKOLCE", jestDostep},
            {"USERKOLCE", jestUzytkownik}, {"PRAWODODILO", jestDostep}, {"USERDILO", jestUzytkownik}};
}

std::string TytulRejestracji(const std::string& profil, const std::string& jednostka, const std::string& uzytkownik)
{
    return profil + ", " + jednostka + " - " + uzytkownik;
}

std::string BrakPacjentaONumerze(const std::string& tekst) { return "Brak pacjenta o numerze " + Trim(tekst); }

// The first entry of that name decides if a name occurs twice.
bool StanRejestracji(const StanyNazwane& stany, const std::string& nazwa)
{
    for (const auto& [n, v] : stany)
        if (n == nazwa)
            return v;
    return false;
}

void NoweZlecenieDoLaboratorium(TobjPrzychodni& obj, std::int64_t laboratorium, std::int64_t uzytkownik)
{
    // Checked before anything is changed, so a refusal leaves the orders list and its narrowing
    // flag as they were.
    TQelClientDataSet& pobyty = obj.dmPobyty().Pobyty;
    if (!pobyty.Active() || pobyty.IsEmpty())
        throw Error("Brak pobytu pacjenta");
    TdmZlecenia& zlecenia = obj.dmZlecenia();
    // 3. The list narrowed by a reserve order is opened whole again.
    if (obj.IntOf("WarunkiZlecenRejestracji") != 0) {
        // Cleared before the reopening, which is given the same controller, so the flag no longer
        // stands while the list is read.
        obj.FieldByName("WarunkiZlecenRejestracji").SetAsInteger(0);
        zlecenia.ZleceniaOtworz(obj, false);
    }
    // 4.
    zlecenia.ZleceniaAppend();
    TQelClientDataSet& z = zlecenia.Zlecenia;
    const TDateTime zgloszenie = pobyty.FieldByName("ZGL_DATA").AsDateTime();
    // The patient's key and the stay's key come from two datasets, so both must stand on the same
    // patient when this is called.
    z.FieldByName("PACJENT").SetAsInteger(obj.dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger());
    z.FieldByName("POBYT").SetAsInteger(pobyty.FieldByName("KLUCZ").AsInteger());
    z.FieldByName("ZAKLAD").SetAsInteger(obj.Zaklad());
    z.FieldByName("WIZYTA").SetAsInteger(obj.Wizyta());
    z.FieldByName("WYK_ZAKLAD").SetAsInteger(laboratorium);
    z.FieldByName("DATA").SetAsDateTime(zgloszenie);
    // A date-time counts days with the time as a fraction, so the floor keeps the day alone:
    // 45000.75 becomes 45000. DATA above keeps the time.
    z.FieldByName("NA_KIEDY").SetAsDateTime(std::floor(zgloszenie));
    z.FieldByName("TYP").SetAsString("L");
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("STAN").SetAsString("D");
    z.FieldByName("PILNOSC").SetAsString("R");
    z.FieldByName("ZLC_OSOBA").SetAsInteger(uzytkownik);
    z.FieldByName("ZLC_ZAKLAD").SetAsInteger(obj.IntOf("Rejestracja"));
    // Runs before step 5, whose two insurance values have to be the last ones written.
    obj.ZlecenieZRejestracji(pobyty, z);
    // 5.
    TQelMemoRecordDataSet& memo = obj.zaklady().ZakladyMemo;
    // A closed or empty memo dataset counts as a unit without the full-payment setting, and the
    // order keeps the insurance taken from the stay.
    if (memo.Active() && !memo.IsEmpty() && memo.FieldByName("LabRejestracjiPelnoplatne").AsBoolean()) {
        z.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
        z.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetValue(Variant());
    }
}

std::string ZPolaczeniem(const std::string& stany)
{
    // The section is recognised only at the very start of the text. "[SYSTEM]\nX" becomes
    // "[SYSTEM]\nCONNECTED\nX", while "[FORM]\n!EDIT" gets a whole new section in front:
    // "[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT".
    const std::string system = "[SYSTEM]\n";
    if (stany.rfind(system, 0) == 0)
        return system + "CONNECTED\n" + stany.substr(system.size());
    return system + "CONNECTED\n" + stany;
}

} // namespace qel
