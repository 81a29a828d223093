// The hospital book on the hospital visit object: a new hospital record with
// its book entry, the reconciliation of stay record, book entry and ward row
// before a save, the numbering of both books and the save in its order.
#include "oSzpitala.h"

#include "OpisyMedyczne.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dNumeryKsiag.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"

namespace qel {

namespace {

// A dataset already being edited is left as it is, so the steps below can call this before each
// write without checking the state themselves.
void DoEdycji(TQelClientDataSet& ds)
{
    if (!Editing(ds))
        ds.Edit();
}

} // namespace

// Appends the hospital record and its book entry, tied by one key drawn first, and leaves both
// unsaved. NUMER stays empty here, so that NumerujKsiege draws it at the save and an abandoned
// form uses up no number.
void TobjSzpitala::NowyZapisSzpitalny(std::int64_t Pac, std::int64_t Pob, std::int64_t AZaklad,
                                      std::int64_t ANoworodek)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& pobyty = dmPobyty().Pobyty;
    // 1.
    const std::int64_t klucz = Wartosc("SELECT KLUCZ FROM DAJ_RUCHSZPITALNY", {}).AsInteger();
    const TDateTime data = Biezacy(pobyty) ? FieldDate(pobyty, "ZGL_DATA") : 0;
    // 2.
    if (!r.DaneRuchuSzpitalnego.Active())
        r.DaneRuchuSzpitalnego.QuickExecSQL("SELECT * FROM DaneRuchuSzpitalnego WHERE Klucz = ?", {}, {Variant(klucz)});
    // When the dataset was closed, the query above opened it on the new key, which gives the
    // columns needed for the append. An open dataset just gets one more row.
    TQelClientDataSet& d = r.DaneRuchuSzpitalnego;
    d.Append();
    d.FieldByName("KLUCZ").SetAsInteger(klucz);
    d.FieldByName("PACJENT").SetAsInteger(Pac);
    d.FieldByName("POBYT").SetAsInteger(Pob);
    d.FieldByName("PRZ_DATA").SetAsDateTime(data);
    // An ordinal below 1 means an ordinary admission, "I"; 1, 2 and so on mean a newborn, "U", the
    // same mode its first ward row gets.
    d.FieldByName("PRZ_TRYB").SetAsString(ANoworodek < 1 ? "I" : "U");
    if (const std::int64_t osoba = Biezacy(pobyty) ? FieldIntIfPresent(pobyty, "ZGL_OSOBA") : 0; osoba > 0)
        d.FieldByName("PRZ_OSOBA").SetAsInteger(osoba);
    if (const std::int64_t poprzedni = Biezacy(pobyty) ? FieldIntIfPresent(pobyty, "PoprzPobyt") : 0; poprzedni > 0) {
        d.FieldByName("POPRZPOBYT").SetAsInteger(poprzedni);
        d.FieldByName("POPRZWYP_DATA").SetAsDateTime(FieldDate(pobyty, "PoprzWyp_data"));
    }
    // 3.
    const int rok = RokDobySzpitalnej(data, DobaSzpitalna());
    // 4.
    std::int64_t zaklad = AZaklad;
    // A negative unit asks for the book to be chosen here: the IzbaPrzyjec unit if it has a
    // NUMERKSIEGI of at least 1, otherwise 0. With unit 12, a NUMERKSIEGI of 3 gives 12, while
    // null or 0 gives 0. Zero or a positive argument is taken as passed.
    if (zaklad < 0) {
        const std::int64_t izba = IntOf("IzbaPrzyjec");
        const Variant numer = Wartosc("SELECT NUMERKSIEGI FROM ZAKLADY WHERE KLUCZ = ?", {Variant(izba)});
        zaklad = numer.IsNull() || numer.AsInteger() < 1 ? 0 : izba;
    }
    if (!r.NumeryRuchuSzpitalnego.Active())
        r.NumeryRuchuSzpitalnego.QuickExecSQL("SELECT * FROM NumeryRuchuSzpitalnego WHERE KluczDanych = ?", {},
                                              {Variant(klucz)});
    TQelClientDataSet& n = r.NumeryRuchuSzpitalnego;
    n.Append();
    n.FieldByName("KLUCZDANYCH").SetAsInteger(klucz);
    n.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    // This year comes from the hospital day, not the calendar. SprawdzDatyKsiegi works it out the
    // same way at the save, so both places must keep using one rule.
    n.FieldByName("ROK").SetAsInteger(rok);
    n.FieldByName("NOWORODEK").SetAsInteger(ANoworodek);
}

// The admission must lie in the book year by the hospital day that chose it
// (an admission before the day's start on 1 January is in the previous
// year's book), the discharge not before the admission.
void TobjSzpitala::SprawdzDatyKsiegi(TQelClientDataSet& ds, TDateTime przyjecie, TDateTime wypis)
{
    if (RokDobySzpitalnej(przyjecie, DobaSzpitalna()) != FieldInt(ds, "ROK"))
        throw Error("Niezgodność daty przyjęcia z rokiem księgi");
    // A discharge of 0 means none yet and passes. The comparison includes the time of day, and a
    // discharge equal to the admission is accepted.
    if (wypis > 0 && wypis < przyjecie)
        throw Error("Data wypisu wcześniejsza od daty przyjęcia");
}

// Brings the three records into agreement in memory; in step 3 it may also save the patient. The
// save runs it before any number is drawn, so a refusal here comes before the numbering. The order
// of steps matters: modes copied early decide what the later ones do.
void TobjSzpitala::UzgodnieniaRuchuSzpitalnego()
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& d = r.DaneRuchuSzpitalnego;
    TQelClientDataSet& n = r.NumeryRuchuSzpitalnego;
    TQelClientDataSet& ro = r.RuchOddzialowy;
    const bool jestRekord = Biezacy(d) || Editing(d);
    const bool jestWiersz = Biezacy(ro) || Editing(ro);
    auto trybWypisu = [](TQelClientDataSet& ds) { return TrimmedText(ds, "WYP_TRYB"); };
    // 1.
    if (jestRekord && jestWiersz && trybWypisu(ro) != "O" && trybWypisu(ro) != trybWypisu(d)) {
        // A ward mode of "O" is kept; another one, even empty, takes the record's mode. With "9"
        // on the record and nothing on the row, the row becomes "9".
        DoEdycji(ro);
        ro.FieldByName("WYP_TRYB").SetValue(d.FieldByName("WYP_TRYB").Value());
    }
    // 2.
    if (Editing(n) && jestRekord)
        SprawdzDatyKsiegi(n, FieldDate(d, "PRZ_DATA"), FieldDate(d, "WYP_DATA"));
    // The ward row has its own ROK and its own dates, so it is checked apart from the hospital
    // entry, and only when it is being edited.
    if (Editing(ro))
        SprawdzDatyKsiegi(ro, FieldDate(ro, "PRZ_DATA"), FieldDate(ro, "WYP_DATA"));
    // 3.
    if (d.State() == TDataSetState::dsEdit) {
        // This step is for an edited record only; a newly inserted one skips both the code check
        // and the death date.
        SprawdzKodyICD10Pobytu(Zapytanie(), kontekst_.Variables, d);
        TQelClientDataSet& p = dmPacjenci().Pacjenci;
        if (Biezacy(p)) {
            const TDateTime wypis = FieldDate(d, "WYP_DATA");
            const TDateTime zgon = FieldDate(p, "DATAZGONU");
            const bool smierc = trybWypisu(d) == "9";
            // The death date follows the discharge mode both ways. Mode "9" with a discharge on 3
            // May at 14:20 sets 3 May, without the time; changing "9" to another mode clears the
            // date. If the days already agree, the patient is not touched.
            if ((smierc && DateOf(zgon) != DateOf(wypis)) || (!smierc && zgon > 0)) {
                // Must be read before DoEdycji, which changes the state. It tells whether the
                // patient was only being viewed.
                const bool przegladany = !Editing(p);
                DoEdycji(p);
                if (smierc)
                    p.FieldByName("DATAZGONU").SetAsDateTime(DateOf(wypis));
                else
                    p.FieldByName("DATAZGONU").Clear();
                if (jestWiersz) {
                    DoEdycji(ro);
                    DoEdycji(r.RuchOddzialowyMemo);
                    DataSetField& termin = r.RuchOddzialowyMemo.FieldByName("TerminZgonu");
                    // Dates are counted in days, so 1.0 is 24 hours, measured on the hospital
                    // record and not the ward row. Admission at 10:00 and death at 09:00 next day
                    // is about 0.96 and gives "1"; death at 11:00 is about 1.04 and gives "2".
                    if (smierc)
                        termin.SetAsString(wypis - FieldDate(d, "PRZ_DATA") >= 1.0 ? "2" : "1");
                    else
                        termin.Clear();
                }
                // Only a patient put into edit by this step is saved here. If the user was already
                // editing it, the change stays in that edit and goes with it.
                if (przegladany) {
                    p.Post();
                    p.ApplyUpdates(0);
                    p.MergeChangeLog();
                }
            }
        }
    }
    // 4.
    if (ro.State() == TDataSetState::dsEdit) {
        // The row may be in edit because step 1 or 3 put it there, so a copied mode also brings
        // the code check and the statistics.
        SprawdzKodyICD10Pobytu(Zapytanie(), kontekst_.Variables, ro);
        DoStatystykiSzpitalnej(false);
    }
    if (!jestRekord || !jestWiersz)
        return;
    // 5.
    if (TrimmedText(d, "STAN") == "Z" && trybWypisu(ro) != trybWypisu(d) &&
        FieldDate(ro, "WYP_DATA") == FieldDate(d, "WYP_DATA")) {
        // Here even a ward mode of "O" gives way, which step 1 did not allow: with STAN "Z" and
        // the same discharge moment on both, the ward row takes the record's mode.
        DoEdycji(ro);
        ro.FieldByName("WYP_TRYB").SetValue(d.FieldByName("WYP_TRYB").Value());
    }
    // 6.
    if (TrimmedText(ro, "PRZ_TRYB") == "I" && DateOf(FieldDate(ro, "PRZ_DATA")) != DateOf(FieldDate(d, "PRZ_DATA"))) {
        // Only the day is compared, but the whole value is copied. A ward admission on 2 June at
        // 08:00 replaces a record's 1 June 23:30, while a record's 2 June 06:00 stays.
        DoEdycji(d);
        d.FieldByName("PRZ_DATA").SetValue(ro.FieldByName("PRZ_DATA").Value());
    }
    // 7. Only from a ward discharge that has its date: a mode copied by step 1
    // to a row not yet discharged never clears the hospital discharge.
    if (!trybWypisu(ro).empty() && trybWypisu(ro) == trybWypisu(d) && FieldDate(ro, "WYP_DATA") > 0 &&
        DateOf(FieldDate(ro, "WYP_DATA")) != DateOf(FieldDate(d, "WYP_DATA"))) {
        DoEdycji(d);
        d.FieldByName("WYP_DATA").SetValue(ro.FieldByName("WYP_DATA").Value());
    }
}

// Copies the ward row's diagnoses, procedures and causes of death to the hospital record, and
// leaves that record in edit for the caller to save. Empty ward fields are copied too and
// overwrite what the record had.
void TobjSzpitala::DoStatystykiSzpitalnej(bool AZawsze)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& d = r.DaneRuchuSzpitalnego;
    TQelClientDataSet& ro = r.RuchOddzialowy;
    if (!(Biezacy(d) || Editing(d)) || !(Biezacy(ro) || Editing(ro)))
        return;
    const TDateTime wypis = FieldDate(d, "WYP_DATA");
    const std::string tryb = TrimmedText(ro, "WYP_TRYB");
    // The ward row counts when it shares the hospital discharge moment or has a mode other than
    // "O". AZawsze skips this test, but not the need for both rows above.
    if (!((wypis > 0 && wypis == FieldDate(ro, "WYP_DATA")) || (!tryb.empty() && tryb != "O") || AZawsze))
        return;
    DoEdycji(d);
    for (const char* pole : {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1", "CHOROBAWSP2",
                             "CHOROBAWSP3", "PROCEDURY1", "PROCEDURY2", "PROCEDURY3", "PROCEDURY4", "PROCEDURY5",
                             "PRZZGONU1", "PRZZGONU2", "PRZZGONU3", "PRZZGONUSEK"})
        d.FieldByName(pole).SetValue(ro.FieldByName(pole).Value());
}

// A changed number used elsewhere in the book is refused; an empty one takes
// the book's next number (drawn in the save's transaction, the book's unique
// key guarding it).
void TobjSzpitala::NumerujKsiege(TQelClientDataSet& ds, std::int64_t numerNaPoczatku, const std::string& inny,
                                 const std::vector<Variant>& klucz, std::int64_t zaklad)
{
    const std::int64_t numer = FieldInt(ds, "NUMER");
    const int rok = static_cast<int>(FieldInt(ds, "ROK"));
    if (numer > 0) {
        // An unchanged number is not looked up, so an ordinary edit of an entry costs no query and
        // cannot be refused over its own number.
        if (numer != numerNaPoczatku) {
            // The order must match the placeholders of the query passed in: year, unit, number,
            // then the caller's key, which leaves the row itself out. The hospital query also
            // takes NOWORODEK, so number 15 with ordinal 0 does not clash with 15 with ordinal 1.
            std::vector<Variant> params = {Variant(rok), Variant(zaklad), Variant(numer)};
            params.insert(params.end(), klucz.begin(), klucz.end());
            if (!Wartosc(inny, params).IsNull())
                throw Error("Istnieje pozycja księgi o podanym numerze");
        }
        return;
    }
    // Reached with an empty, zero or negative number. ROK and the unit must be final by now, since
    // they choose the book.
    ds.FieldByName("NUMER").SetAsInteger(NumeryKsiag().NowyNumer(rok, zaklad, "S", 0, &ds));
}

void TobjSzpitala::ZapiszRuchSzpitalny()
{
    // One transaction (the caller's when it has one): a refusal late in the
    // save leaves nothing of it in the database, the death date included,
    // and every record back as typed.
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    // The transaction lies inside the wrapper, so a failure leaves the transaction first and only
    // then reaches the code that puts the four datasets back.
    SaveOrKeepEditing({&dmPobyty().Pobyty, &r.DaneRuchuSzpitalnego, &r.NumeryRuchuSzpitalnego, &r.RuchOddzialowy},
                      [this] { system_.RunTransaction([this] { ZapiszRuchSzpitalnyWTransakcji(); }); });
}

// The body of the save; ZapiszRuchSzpitalny calls it within the transaction. It settles the values
// first, then draws the numbers, and only then writes the rows.
void TobjSzpitala::ZapiszRuchSzpitalnyWTransakcji()
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& n = r.NumeryRuchuSzpitalnego;
    TQelClientDataSet& ro = r.RuchOddzialowy;
    // Goes first, because the newborn ordinal it may change is part of the clash test in step 2.
    NumerNoworodkaPrzyZapisie();
    // 1.
    UzgodnieniaRuchuSzpitalnego();
    OZ_PrzedZapisemPobytu();
    // 2.
    if (Editing(n))
        NumerujKsiege(n, r.NrSzpitalny,
                      "SELECT FIRST 1 1 FROM NUMERYRUCHUSZPITALNEGO WHERE ROK = ? AND ZAKLAD = ? AND NUMER = ? AND "
                      "NOWORODEK = ? AND KLUCZDANYCH <> ?",
                      {Variant(FieldInt(n, "NOWORODEK")), Variant(FieldInt(n, "KLUCZDANYCH"))}, FieldInt(n, "ZAKLAD"));
    // 3.
    if (ro.State() == TDataSetState::dsInsert) {
        // A new ward row gets the visit after the highest one of the stay: visits 1 and 2 give 3,
        // none gives 1. This must precede step 4, whose query uses WIZYTA to leave out the row
        // itself.
        const Variant max = Wartosc("SELECT MAX(WIZYTA) FROM RUCHODDZIALOWY WHERE POBYT = ?",
                                    {Variant(FieldInt(ro, "POBYT"))});
        ro.FieldByName("WIZYTA").SetAsInteger(max.IsNull() ? 1 : max.AsInteger() + 1);
    }
    // 4.
    if (Editing(ro))
        NumerujKsiege(ro, r.NrOddzialowy,
                      "SELECT FIRST 1 1 FROM RUCHODDZIALOWY WHERE ROK = ? AND ZAKLAD = ? AND NUMER = ? AND NOT "
                      "(POBYT = ? AND WIZYTA = ?)",
                      {Variant(FieldInt(ro, "POBYT")), Variant(FieldInt(ro, "WIZYTA"))}, FieldInt(ro, "ZAKLAD"));
    // 5.
    dmPobyty().PobytyZapisz();
    // The stay was written first, then the record, then the entry that carries the record's key,
    // then the ward row. Keep this order, so that a row is not written before the one it points
    // to.
    r.DaneRuchuSzpitalnegoZapisz();
    r.NumeryRuchuSzpitalnegoZapisz();
    r.RuchOddzialowyZapisz();
    // 6.
    if (TdmHistoria* badanie = dmBadanie(); badanie && Biezacy(badanie->Historia) && Biezacy(ro)) {
        const Variant przyjecie = ro.FieldByName("PRZ_DATA").Value();
        // The ward examination bears the admission date of the ward row, so a corrected admission
        // moves it too. Equal dates open no edit.
        if (!(badanie->Historia.FieldByName("DATA").Value() == przyjecie)) {
            DoEdycji(badanie->Historia);
            badanie->Historia.FieldByName("DATA").SetValue(przyjecie);
        }
        // Called even when the date did not change, so that other edits to the examination go into
        // the same transaction.
        badanie->HistoriaZapisz();
    }
}

// Drops the unsaved changes of the records that the save writes. The stay goes last, after the
// rows that carry its key.
void TobjSzpitala::AnulujRuchSzpitalny()
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    r.RuchOddzialowyAnuluj(false);
    r.DaneRuchuSzpitalnegoAnuluj(false);
    r.NumeryRuchuSzpitalnegoAnuluj(false);
    if (TdmHistoria* badanie = dmBadanie())
        badanie->HistoriaAnuluj();
    dmPobyty().PobytyAnuluj();
}

// Fills the five procedure fields from the stay's procedures. "S" is for the hospital record, "O"
// for the current ward row, "R" for both, and "W" for the record and the loaded ward rows in turn.
// An empty argument changes nothing.
void TobjSzpitala::ProceduryDoStatystyki(const std::string& gdzie)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& d = r.DaneRuchuSzpitalnego;
    TQelClientDataSet& ro = r.RuchOddzialowy;
    const std::string g = Trim(gdzie);
    const bool doSzpitala = !g.empty() && std::string("SWR").find(g) != std::string::npos;
    const bool wszystkie = g == "W";
    const bool doOddzialu = wszystkie || (!g.empty() && std::string("OR").find(g) != std::string::npos);
    // 1. and 2.
    std::vector<std::string> kody;
    // One code for one unit, kept as "unit=code". The flag stops a code given to one ward row from
    // being given again to another row of the same ward.
    struct Wpis {
        std::string tekst;
        bool uzyty = false;
    };
    std::vector<Wpis> wpisy;
    // Adds a text only if the list lacks it, at the end, so the date order of the query is kept
    // and a repeated procedure takes one place.
    auto dodaj = [](auto& lista, const std::string& tekst, auto&& zTekstu) {
        for (const auto& e : lista)
            if (zTekstu(e) == tekst)
                return;
        lista.push_back({tekst});
    };
    TQelClientDataSet& q = Zapytanie();
    // Takes only rows marked 'T' in DOSTATYSTYKI, which UtworzProcedureOddzialu sets. The order by
    // date decides which codes get the five places.
    q.QuickExecSQL("SELECT H.ZAKLAD, Z.ZLC_ZAKLAD, P.MKPM_NFZ, P.MKPM FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = "
                   "H.PROCEDURA LEFT JOIN ZLECENIA Z ON Z.KLUCZ = H.ZLECENIE WHERE H.POBYT = ? AND H.DOSTATYSTYKI = "
                   "'T' ORDER BY H.DATA",
                   {}, {Variant(Pobyt())});
    for (q.First(); !q.Eof(); q.Next()) {
        std::string kod = TrimmedText(q, "MKPM_NFZ");
        if (kod.empty())
            kod = TrimmedText(q, "MKPM");
        if (kod.empty())
            continue;
        dodaj(kody, kod, [](const std::string& e) { return e; });
        // A procedure counts for the unit it was recorded in and for the one that ordered it. Done
        // in 7 and ordered by 3, code 89.00 gives "7=89.00" and "3=89.00"; if both are the same
        // unit, one entry remains.
        for (const char* pole : {"ZAKLAD", "ZLC_ZAKLAD"})
            if (const std::int64_t zaklad = FieldIntIfPresent(q, pole); zaklad > 0)
                dodaj(wpisy, IntToStr(zaklad) + "=" + kod, [](const Wpis& e) { return e.tekst; });
    }
    q.Close();
    const char* procedury[] = {"PROCEDURY1", "PROCEDURY2", "PROCEDURY3", "PROCEDURY4", "PROCEDURY5"};
    // 3.
    if (doSzpitala && !kody.empty() && Biezacy(d)) {
        const bool edytowany = Editing(d);
        DoEdycji(d);
        // Unused fields are cleared so that no older code stays behind: two codes fill the first
        // two and empty three. Codes past the fifth are left out.
        for (std::size_t i = 0; i < 5; ++i)
            if (i < kody.size())
                d.FieldByName(procedury[i]).SetAsString(kody[i]);
            else
                d.FieldByName(procedury[i]).Clear();
        if (!edytowany)
            r.DaneRuchuSzpitalnegoZapisz();
    }
    // 4.
    if (!doOddzialu || wpisy.empty() || !Biezacy(ro))
        return;
    auto wypelnij = [&] {
        // The "=" belongs to the prefix, so unit 1 does not pick up the entries of unit 12.
        const std::string prefiks = IntToStr(FieldIntIfPresent(ro, "ZAKLAD")) + "=";
        std::vector<std::string> wziete;
        // At most five codes are taken and the rest wait for the next row of the ward. With seven
        // codes and two rows, the later visit gets five and the earlier one two; a third row would
        // find none and stay unchanged.
        for (Wpis& w : wpisy)
            if (!w.uzyty && wziete.size() < 5 && w.tekst.rfind(prefiks, 0) == 0) {
                w.uzyty = true;
                wziete.push_back(w.tekst.substr(prefiks.size()));
            }
        if (wziete.empty())
            return;
        const bool edytowany = Editing(ro);
        DoEdycji(ro);
        for (std::size_t i = 0; i < 5; ++i)
            if (i < wziete.size())
                ro.FieldByName(procedury[i]).SetAsString(wziete[i]);
            else
                ro.FieldByName(procedury[i]).Clear();
        if (!edytowany)
            r.RuchOddzialowyZapisz();
    };
    if (!wszystkie) {
        wypelnij();
        return;
    }
    // Walks from the last row back, so the latest visit of a ward has the first claim on its
    // codes. Afterwards the dataset stands on the last row, wherever it was before.
    for (ro.Last(); !ro.Bof(); ro.Prior()) {
        wypelnij();
        if (ro.RecNo() <= 1)
            break;
    }
    ro.Last();
}

} // namespace qel
