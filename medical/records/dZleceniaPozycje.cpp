// The enteral-nutrition plan of an order with its administrations, the log
// of operations on an order's e-referral and the printable data of an
// e-referral.
#include "dZlecenia.h"

#include "QelCalcFields.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "ZleceniaLeki.h"

#include <algorithm>

namespace qel {

namespace {

using calc::Set;
using calc::SetVariant;

// Opens, numbers and describes the rows of the enteral-nutrition plan and of an order's e-referral
// log, and defines the data set that holds the printed e-referral. Planned rows, TYP 'Z', and
// administrations, TYP 'W', share one table, where DOPOZYCJI ties an administration to its planned
// position. In both tables a new row gets the highest stored number plus one and stays in insert
// until its Zapisz method passes it to ItemSaveNumbered. skierowaniaZlecenie_ records the order
// for which the log was opened. Numbering uses itemQuery_ and calculated fields use itemCalc_, so
// the two do not share a cursor.
std::string Text(TQelFields& f, const char* name) { return f.FindField(name) ? Trim(f.TextOf(name)) : std::string(); }
// A missing field reads as 0.
std::int64_t Int(TQelFields& f, const char* name) { return f.FindField(name) ? f.IntOf(name) : 0; }

// The non-blank lines of a memo, trimmed, on one line.
std::string JednaLinia(const std::string& memo)
{
    std::string out;
    // For example, the lines " 100 ml ", an empty one and "200 ml" give "100 ml 200 ml".
    for (std::string line : SplitString(memo, "\n")) {
        line = Trim(line);
        if (line.empty())
            continue;
        if (!out.empty())
            out += " ";
        out += line;
    }
    return out;
}

// Returns the first column of the first row, so it serves COUNT as well as MAX. MAX over no rows
// still gives one row, holding null, which is why callers test the result for null before using
// it.
Variant MaxValue(TQelClientDataSet& q, const std::string& sql, const std::vector<Variant>& params)
{
    if (!calc::OpenRow(q, sql, params))
        return Variant();
    // Taken before the query is closed, as the field belongs to the open row.
    const Variant v = q.Fields(0).Value();
    q.Close();
    return v;
}

} // namespace

// --- enteral nutrition -----------------------------------------------------------------

void TdmZlecenia::PozLeczDojelitOpenZlec(std::int64_t AZlec, bool AHist, bool ABezBlokad)
{
    PozLeczDojelit.Close();
    std::string sql = "SELECT * FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ?";
    // Without the history only planned rows are read; with it the administrations come too.
    if (!AHist)
        sql += " AND TYP = 'Z'";
    // COALESCE keeps rows with a null BLOKADA: in SQL null <> 'B' is not true, so a plain
    // comparison would drop them.
    if (ABezBlokad)
        sql += " AND COALESCE(BLOKADA, '') <> 'B'";
    sql += AHist ? " ORDER BY DOBA, POZYCJA, HISTORIA" : " ORDER BY DOBA, POZYCJA";
    PozLeczDojelit.CommandText = sql;
    PozLeczDojelit.Params = {Variant(AZlec)};
    PozLeczDojelit.Open();
}

void TdmZlecenia::PozLeczDojelitAppend(std::int64_t AZlec)
{
    // A list that is already open is kept as it is, with its own filters.
    if (!PozLeczDojelit.Active())
        PozLeczDojelitOpenZlec(AZlec, false, false);
    // The maximum covers planned rows and administrations together, so they share one sequence:
    // with 1 to 4 stored in either kind, the new row is 5.
    const Variant najwieksza =
        MaxValue(itemQuery_, "SELECT MAX(POZYCJA) FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ?", {Variant(AZlec)});
    const std::int64_t pozycja = (najwieksza.IsNull() ? 0 : najwieksza.AsInteger()) + 1;
    // The first row of an order gets "00"; later rows take the day after the highest planned one.
    std::string doba = "00";
    if (pozycja > 1) {
        long long najwiekszaDoba = 0;
        // Administrations are left out, as the next day follows from the plan alone.
        itemQuery_.QuickExecSQL("SELECT DOBA FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ? AND TYP = 'Z'", {},
                                {Variant(AZlec)});
        // DOBA is text, so the highest value is found here by number: as text "9" would sort above
        // "10". Values that are not numbers are passed over, so "00", "02" and "x" give 2.
        for (itemQuery_.First(); !itemQuery_.Eof(); itemQuery_.Next()) {
            long long d = 0;
            if (TryParseInteger(Trim(itemQuery_.FieldByName("DOBA").AsString()), d))
                najwiekszaDoba = std::max(najwiekszaDoba, d);
        }
        itemQuery_.Close();
        doba = NastepnaDobaDojelit(static_cast<int>(najwiekszaDoba), LinieSlownika("DobaDojelit"));
    }
    PozLeczDojelit.Append();
    PozLeczDojelit.FieldByName("ZLECENIE").SetAsInteger(AZlec);
    PozLeczDojelit.FieldByName("TYP").SetAsString("Z");
    PozLeczDojelit.FieldByName("POZYCJA").SetAsInteger(pozycja);
    // When no next day comes back, DOBA is left unset for the user to fill.
    if (!doba.empty())
        PozLeczDojelit.FieldByName("DOBA").SetAsString(doba);
    // A planned row has no history entry and belongs to no other position, hence 0 in both fields.
    PozLeczDojelit.FieldByName("HISTORIA").SetAsInteger(0);
    PozLeczDojelit.FieldByName("DOPOZYCJI").SetAsInteger(0);
}

void TdmZlecenia::PozLeczDojelitZapisz()
{
    ItemSaveNumbered(PozLeczDojelit);
}

void TdmZlecenia::WyliczPozLeczDojelit(TQelFields& f)
{
    const std::string typ = Text(f, "TYP");
    const std::int64_t historia = Int(f, "HISTORIA");
    // Cleared first because neither branch below fills all three: an administration gets the date
    // and person, a planned row the count.
    SetVariant(f, "Data", Variant());
    Set(f, "KtoPodal", "");
    SetVariant(f, "IlPodan", Variant());
    if (typ == "W" && historia > 0) {
        // The left join keeps the date of the history entry even when its person is not found.
        if (calc::OpenRow(itemCalc_,
                          "SELECT H.DATA, O.NAZWISKO, O.IMIE FROM HISTORIA H LEFT JOIN OSOBY O ON O.KLUCZ = H.OSOBA "
                          "WHERE H.KLUCZ = ?",
                          {Variant(historia)})) {
            SetVariant(f, "Data", itemCalc_.FieldByName("DATA").Value());
            // The outer Trim removes the space left over when one of the two names is empty.
            Set(f, "KtoPodal", Trim(calc::Text(itemCalc_, "NAZWISKO") + " " + calc::Text(itemCalc_, "IMIE")));
            itemCalc_.Close();
        }
    } else if (typ == "Z" && PozLeczDojelit.State() != TDataSetState::dsInsert) {
        // Only stored administrations count.
        const Variant ile = MaxValue(itemCalc_,
                                     "SELECT COUNT(*) FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ? AND TYP = 'W' AND "
                                     "DOPOZYCJI = ?",
                                     {Variant(Int(f, "ZLECENIE")), Variant(Int(f, "POZYCJA"))});
        // Counts the administrations whose DOPOZYCJI equals this POZYCJA. A row still being
        // inserted skips the query and keeps the count null, while a stored row without
        // administrations shows 0.
        SetVariant(f, "IlPodan", Variant(ile.IsNull() ? std::int64_t{0} : ile.AsInteger()));
    }
    // The same two columns are shown under separate names for plan and administration. A 'Z' row
    // with KCL 1500 gives ZKCL 1500 and a null WKCL; a 'W' row gives the reverse.
    const bool planowana = typ == "Z";
    TQelField* kcl = f.FindField("KCL");
    TQelField* objetosc = f.FindField("OBJETOSC");
    SetVariant(f, "ZKCL", planowana && kcl ? kcl->Value() : Variant());
    SetVariant(f, "ZObjetosc", planowana && objetosc ? objetosc->Value() : Variant());
    SetVariant(f, "WKCL", !planowana && kcl ? kcl->Value() : Variant());
    SetVariant(f, "WObjetosc", !planowana && objetosc ? objetosc->Value() : Variant());
    // These texts may hold several lines, which are joined so that each fits a single grid cell.
    Set(f, "cCzas", JednaLinia(f.TextOf("CZAS")));
    Set(f, "cPreparat", JednaLinia(f.TextOf("PREPARAT")));
    Set(f, "cSzybkosc", JednaLinia(f.TextOf("SZYBKOSC")));
    Set(f, "OpisDoby", Slownik("DobaDojelit", Text(f, "DOBA")));
}

// --- the e-referral log ------------------------------------------------------------------

void TdmZlecenia::Skierowania_P1Otwarcie()
{
    const std::int64_t zlecenie = KluczZlecenia();
    // Does nothing when the order has no key yet or its log is already open. In the first case a
    // log opened for another order stays open, so callers must compare skierowaniaZlecenie_
    // themselves.
    if (zlecenie <= 0 || (Skierowania_P1.Active() && skierowaniaZlecenie_ == zlecenie))
        return;
    Skierowania_P1.Close();
    Skierowania_P1.CommandText = "SELECT * FROM SKIEROWANIA_P1 WHERE ZLECENIE = ? ORDER BY ZLECENIE, LP";
    Skierowania_P1.Params = {Variant(zlecenie)};
    Skierowania_P1.Open();
    // Set after the open, so a failed one is not recorded as the log of this order.
    skierowaniaZlecenie_ = zlecenie;
}

void TdmZlecenia::Skierowania_P1Append()
{
    Skierowania_P1Otwarcie();
    // Skierowania_P1Otwarcie returns silently without an order key, so this check stops a row from
    // being added to no log or to the log of another order.
    if (!Skierowania_P1.Active() || skierowaniaZlecenie_ != KluczZlecenia())
        throw Error("Brak zapisanego zlecenia dla operacji w P1");
    const std::int64_t zlecenie = skierowaniaZlecenie_;
    // Read from the table rather than from the open rows, so numbers stored since the log was
    // opened are counted: none gives LP 1, and 4 gives 5.
    const Variant najwieksze =
        MaxValue(itemQuery_, "SELECT MAX(LP) FROM SKIEROWANIA_P1 WHERE ZLECENIE = ?", {Variant(zlecenie)});
    Skierowania_P1.Append();
    Skierowania_P1.FieldByName("ZLECENIE").SetAsInteger(zlecenie);
    Skierowania_P1.FieldByName("LP").SetAsInteger((najwieksze.IsNull() ? 0 : najwieksze.AsInteger()) + 1);
}

void TdmZlecenia::Skierowania_P1Zapisz()
{
    ItemSaveNumbered(Skierowania_P1);
}

// --- the printable data of an e-referral --------------------------------------------------

void TdmZlecenia::CreateDaneSkierowania()
{
    struct Pole {
        const char* name;
        TFieldType type;
        int size;
    };
    // Text fields carry their length; dates and memos have size 0.
    static const Pole pola[] = {
        {"FPodmiot", TFieldType::ftString, 80},     {"FNazwa", TFieldType::ftString, 100},
        {"FTelefon", TFieldType::ftString, 15},     {"FMiejscowosc", TFieldType::ftString, 50},
        {"FKodPoczt", TFieldType::ftString, 10},    {"FUlica", TFieldType::ftString, 50},
        {"FDom", TFieldType::ftString, 10},         {"FLokal", TFieldType::ftString, 10},
        {"FNFZIdent", TFieldType::ftString, 30},    {"ZNazwa", TFieldType::ftString, 100},
        {"ZKod_I", TFieldType::ftString, 50},       {"ZKod_V", TFieldType::ftString, 10},
        {"ZKod_VII", TFieldType::ftString, 10},     {"ZKod_VIII", TFieldType::ftString, 10},
        {"ZTelefon", TFieldType::ftString, 15},     {"RolaBiznesowa", TFieldType::ftString, 30},
        {"LTytul", TFieldType::ftString, 50},       {"LNazwisko", TFieldType::ftString, 50},
        {"LImiona", TFieldType::ftString, 50},      {"LNrPrawa", TFieldType::ftString, 30},
        {"LKodSpec", TFieldType::ftString, 10},     {"LNazwaSpec", TFieldType::ftString, 50},
        {"SData", TFieldType::ftDateTime, 0},       {"STytul", TFieldType::ftString, 50},
        {"SRodzaj", TFieldType::ftString, 50},      {"PNFZ", TFieldType::ftString, 30},
        {"SGdzie", TFieldType::ftString, 15},       {"SGdzieNazwa", TFieldType::ftString, 80},
        {"SRozpoznania", TFieldType::ftString, 30}, {"SOpisyRozpoznan", TFieldType::ftMemo, 0},
        {"SProc", TFieldType::ftString, 30},        {"SOpisProc", TFieldType::ftMemo, 0},
        {"SOpis", TFieldType::ftMemo, 0},           {"WczesniejszeKomentarze", TFieldType::ftMemo, 0},
        {"PNazwisko", TFieldType::ftString, 50},    {"PImie1", TFieldType::ftString, 50},
        {"PImie2", TFieldType::ftString, 50},       {"PTypIdent", TFieldType::ftString, 15},
        {"PIdent", TFieldType::ftString, 20},       {"PPLec", TFieldType::ftString, 1},
        {"PDataUrodzenia", TFieldType::ftDateTime, 0}, {"PMiejscowosc", TFieldType::ftString, 50},
        {"PUlica", TFieldType::ftString, 50},       {"PDom", TFieldType::ftString, 10},
        {"PLokal", TFieldType::ftString, 10},       {"PKodPoczt", TFieldType::ftString, 10},
        {"skr_root", TFieldType::ftString, 50},     {"skr_extension", TFieldType::ftString, 50},
    };
    DaneSkierowania.Name = "DaneSkierowania";
    // The fields must be added before CreateDataSet, which builds the empty data set from them.
    for (const Pole& p : pola)
        DaneSkierowania.AddField(p.name, p.type, p.size);
    DaneSkierowania.CreateDataSet();
    // With logging off, edits go straight into the rows and leave nothing pending.
    DaneSkierowania.SetLogChanges(false);
}

} // namespace qel
