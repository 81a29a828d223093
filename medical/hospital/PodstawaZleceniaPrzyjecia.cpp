/*
 * Builds the one-record basis of a booking in memory and keeps its payer and default queue in step
 * with its fields. InicjujPodstawe picks a source, fills the record through Nowa or ZRekordu with
 * PodczasOdczytu raised, then lowers the flag and applies the payer and the queue, in that order.
 * From then on a change of a data field calls UstawKolejke through the handlers set in the
 * constructor. The record is left in edit state, unposted, and the rules do nothing once it is no
 * longer being edited. Procedury is a separate list with unique keys.
 */
#include "PodstawaZleceniaPrzyjecia.h"

#include "OpisyMedyczne.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"
#include "QelText.h"
#include "Skierowania.h"
#include "ZleceniaPola.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <initializer_list>
#include <utility>

namespace qel {

namespace {

bool Biezacy(TQelClientDataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

// The rules below write fields directly, which a data set accepts only in edit or insert state, so
// they ask this first.
bool Edytowany(TQelClientDataSet& ds)
{
    return ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert);
}

} // namespace

TPodstawaZleceniaPrzyjecia::TPodstawaZleceniaPrzyjecia(TdmSystem& system, const TQelParamList* AParametry,
                                                       const TQelParamList* AZmienne)
    : system_(system), parametry_(AParametry), zmienne_(AZmienne)
{
    provider_ = system_.NewProvider();
    opisy_.Name = "SkierowaniaOpisy";
    opisy_.SetProvider(provider_);

    Skierowania.Name = "Skierowania";
    Skierowania.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    for (const auto& [nazwa, rozmiar] : std::initializer_list<std::pair<const char*, int>>{
             {"TYPWIZYTY", 5}, {"PODSTAWA", 1}, {"SKR_LEK_NI", 60}, {"SKR_LEK_NR", 15}, {"SKR_KONTRAKT", 40},
             {"SKR_JEDN", 15}, {"SKR_JEDN_VIII", 15}, {"SKR_RUM", 20}, {"UBEZP_PODSTAWA", 1}, {"DECYZJA_NR", 20},
             {"SYGN_PISMA_ZGODY", 30}, {"DOK_UBEZP_PANSTWO", 3}, {"DOK_UBEZP_TYP_INSTYTUCJI", 1},
             {"DOK_UBEZP_ODDZIAL_NFZ", 3}, {"DOK_UBEZP_GMINA", 7}, {"DOK_UBEZP_FIRMA_KOD", 10},
             {"DOK_UBEZP_FIRMA_AKRONIM", 15}, {"DOK_UBEZP_FIRMA_CWU", 30}, {"DOK_UBEZP_TYP_DOKUM", 1},
             {"DOK_UBEZP_RODZAJ_E", 5}, {"DOK_UBEZP_NUMER", 30}, {"PROGRAMMED", 5}, {"SKR_LEK_TP", 3},
             {"DOK_UBEZP_GMINA_ORGAN", 60}, {"DOK_UBEZP_TYTUL_UBEZP", 3}, {"DOK_UBEZP_PODMIOT", 30},
             {"DOK_UBEZP_NPWZ", 10}, {"DOK_UBEZP_NAZWA", 100}, {"DOK_UBEZP_ZUS", 5}, {"DOK_UBEZP_ZGLOSZENIE", 3},
             {"DOK_UBEZP_OSW_TYP", 1}, {"DOK_UBEZP_OSW_PDST", 1}, {"W_kolejce", 1}, {"Przypadek", 1},
             {"CHOROBA", 6}, {"SKR_NUMERZGL", 25}, {"ONKOLOGIA_KARTA", 20}, {"ONKOLOGIA_ETAP", 1},
             {"PRZYWROCENIE", 1}, {"SKR_DOSTARCZONE", 1}, {"OPEROWANA_STRONA", 1}, {"DODATKOWE_KRYTERIUM", 100},
             {"SKR_ROOT", 60}, {"SKR_EXTENSION", 22}, {"DOK_UBEZP_RODZAJ_OSW", 3}, {"DOK_UBEZP_SP_ZLOZENIA", 3},
             {"DOK_UBEZP_SP_POTW_TOZSAM", 3}, {"DOK_UBEZP_SP_POTW_TOZSAM_OP", 3}})
        Skierowania.AddField(nazwa, TFieldType::ftString, rozmiar);
    for (const char* nazwa : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD", "DOK_UBEZP_MIESIAC", "DOK_UBEZP_ROK", "PROCEDURA"})
        Skierowania.AddField(nazwa, TFieldType::ftInteger);
    for (const char* nazwa : {"SKR_DATA", "DECYZJA_OD", "DECYZJA_DO", "DOK_UBEZP_DATA_WYST", "DOK_UBEZP_DATA_OD",
                              "DOK_UBEZP_DATA_DO", "DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC"})
        Skierowania.AddField(nazwa, TFieldType::ftDateTime);
    // Calculated fields hold no stored data: OnCalcFields fills them, and the loop that sets the
    // change handlers passes over them, so a recalculation doesn't start the queue rule.
    for (const auto& [nazwa, rozmiar] : std::initializer_list<std::pair<const char*, int>>{
             {"Skr_firma_regon", 15}, {"Skr_firma_opis", 150}, {"Skr_osoba_opis", 60}, {"Skr_osoba_pesel", 11},
             {"Skr_osoba_prawo", 15}, {"skr_osoba_typ_personelu", 3}, {"Skr_zaklad_opis", 80}, {"OpisChoroby", 200},
             {"OpisProcedury", 250}, {"OPIS_DOK_UBEZP_GMINA", 80}, {"KodBadaniaNFZ", 10}})
        Skierowania.AddField(nazwa, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    Skierowania.FieldDefByName("CHOROBA").EditMask = ">c<99.999";
    // Runs at each recalculation and reads parametry_ and zmienne_ through the pointers kept here,
    // so both must outlive this object when given. Without zmienne_ the Firma/Klucz value is 0.
    Skierowania.OnCalcFields = [this](TQelFields& f) {
        WyliczPolaSkierowania(f, opisy_, {[this](const std::string& kod) { return OpisICD10(opisy_, kod); },
                                          {}, {}, zmienne_ ? zmienne_->ReadAsInteger("Firma", "Klucz", 0) : 0});
        WyliczOpisICD10(opisy_, f, "CHOROBA", "OpisChoroby");
        WyliczOpisProceduryKlucza(f, {&opisy_, parametry_, nullptr, zmienne_, 0});
        // A cleared procedure takes its name and code along.
        if (FieldIntIfPresent(f, "PROCEDURA") <= 0)
            for (const char* pole : {"OpisProcedury", "KodBadaniaNFZ"})
                if (TQelField* opis = f.FindField(pole))
                    opis->SetAsString("");
    };
    // The field definitions and the edit mask have to be complete by now, since the field objects
    // are made from them; the handlers below need those objects, so they can only be set
    // afterwards.
    Skierowania.CreateDataSet();
    Skierowania.SetLogChanges(false);
    // The default queue follows every change of the basis but its own.
    for (int i = 0; i < Skierowania.FieldCount(); ++i) {
        DataSetField& pole = Skierowania.Fields(i);
        // One index serves both lists, so the fields must stand in the order of their definitions.
        // The name is compared in upper case because the field was added as "W_kolejce".
        if (Skierowania.FieldDefs()[static_cast<std::size_t>(i)].Kind != TFieldKind::fkData ||
            UpperName(pole.FieldName()) == "W_KOLEJCE")
            continue;
        // Passes the day last stored, so a change of a field recomputes the queue for the same
        // day.
        pole.SetOnChange([this](DataSetField&) { UstawKolejke(Kolejka.dzien); });
    }

    Procedury.Name = "Procedury";
    Procedury.AddField("PROCEDURA", TFieldType::ftInteger);
    Procedury.AddField("OpisProcedury", TFieldType::ftString, 120);
    Procedury.AddField("MKPM", TFieldType::ftString, 15);
    Procedury.AddField("Symbol", TFieldType::ftString, 15);
    Procedury.AddField("UWAGI", TFieldType::ftMemo);
    // Post refuses a row without a procedure key.
    Procedury.FieldDefByName("PROCEDURA").Required = true;
    Procedury.FieldDefByName("MKPM").DisplayLabel = "ICD-9";
    Procedury.CreateDataSet();
    Procedury.SetLogChanges(false);
}

TPodstawaZleceniaPrzyjecia::~TPodstawaZleceniaPrzyjecia()
{
    // The change handlers capture this object, so they are taken off before anything is released;
    // a field changed during the teardown then can't call UstawKolejke.
    for (int i = 0; i < Skierowania.FieldCount(); ++i)
        Skierowania.Fields(i).SetOnChange(nullptr);
    ReleaseModule(system_, {&opisy_}, {&provider_});
}

void TPodstawaZleceniaPrzyjecia::Nowa()
{
    if (Edytowany(Skierowania))
        Skierowania.Cancel();
    // The earlier value is put back instead of false, because InicjujPodstawe calls this while it
    // is itself reading; a plain false would let the queue rule run in the middle of its filling.
    const bool odczyt = PodczasOdczytu;
    PodczasOdczytu = true;
    Skierowania.EmptyDataSet();
    Skierowania.Append();
    Skierowania.FieldByName("Przypadek").SetAsString("1");
    Skierowania.FieldByName("OPEROWANA_STRONA").SetAsString("N");
    PodczasOdczytu = odczyt;
}

void TPodstawaZleceniaPrzyjecia::ZRekordu(TQelClientDataSet& ARekord)
{
    Nowa();
    const bool odczyt = PodczasOdczytu;
    // Nowa has put the flag back, so it is raised again here; otherwise each copied field would
    // recompute the queue from a half-filled record.
    PodczasOdczytu = true;
    KopiujPolaRekordu(ARekord, Skierowania, "", false, false, ",DOK_UBEZP_POCZATEK,DOK_UBEZP_KONIEC,");
    PodczasOdczytu = odczyt;
}

void TPodstawaZleceniaPrzyjecia::UstawPlatnika(const std::string& ATypDyzuru)
{
    if (!Edytowany(Skierowania))
        return;
    PlatnikPodstawy p{Trim(Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString()),
                      Trim(Skierowania.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString())};
    // Kept for comparison, so that only a field whose value differs is written. Each write fires
    // the change handler and recomputes the queue, which a rewrite of the same value would do for
    // nothing.
    const PlatnikPodstawy przed = p;
    if (!qel::UstawPlatnika(Platnicy, ATypDyzuru, KasaPacjenta, p))
        return;
    if (p.typInstytucji != przed.typInstytucji)
        Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(p.typInstytucji);
    if (p.oddzialNfz != przed.oddzialNfz) {
        DataSetField& oddzial = Skierowania.FieldByName("DOK_UBEZP_ODDZIAL_NFZ");
        // No branch is stored as null, not as an empty text: a branch "07" that the rule turns to
        // empty ends in Clear.
        if (p.oddzialNfz.empty())
            oddzial.Clear();
        else
            oddzial.SetAsString(p.oddzialNfz);
    }
}

void TPodstawaZleceniaPrzyjecia::UstawKolejke(TDateTime ADzien)
{
    // Stored before the checks, so the day is remembered even when the rule rests, and later field
    // changes use it.
    Kolejka.dzien = ADzien;
    if (PodczasOdczytu || wKolejce_ || !Edytowany(Skierowania))
        return;
    DataSetField& kolejka = Skierowania.FieldByName("W_kolejce");
    if (Trim(kolejka.AsString()) == "K")
        return;
    // Works on a copy: the payer type and the basis are taken fresh from the record at each call,
    // and the shared Kolejka keeps only the day and the values set from outside.
    WarunkiKolejki w = Kolejka;
    w.typInstytucji = Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString();
    w.podstawa = Skierowania.FieldByName("PODSTAWA").AsString();
    const std::string nowa = KolejkaPodstawy(kolejka.AsString(), w);
    if (Trim(kolejka.AsString()) == nowa)
        return;
    // A call that arrives while the value is being written returns at once. The flag must fall on
    // an exception too, or the queue would never be recomputed again.
    wKolejce_ = true;
    try {
        kolejka.SetAsString(nowa);
    } catch (...) {
        wKolejce_ = false;
        throw;
    }
    wKolejce_ = false;
}

void TPodstawaZleceniaPrzyjecia::DodajProcedure(std::int64_t AKlucz, const std::string& ANazwa,
                                                const std::string& AMKPM, const std::string& ASymbol)
{
    // Record numbers start at 1, and an empty list skips the loop. The check comes before Append,
    // so a refusal adds nothing, but it leaves the list standing on the duplicate: with keys 12,
    // 15, 18 and a new 15 it throws at r = 2.
    for (int r = 1; r <= Procedury.RecordCount(); ++r) {
        Procedury.SetRecNo(r);
        if (Procedury.FieldByName("PROCEDURA").AsInteger() == AKlucz)
            throw Error(kJestProcedura);
    }
    Procedury.Append();
    Procedury.FieldByName("PROCEDURA").SetAsInteger(AKlucz);
    Procedury.FieldByName("OpisProcedury").SetAsString(ANazwa);
    Procedury.FieldByName("MKPM").SetAsString(AMKPM);
    Procedury.FieldByName("Symbol").SetAsString(ASymbol);
    Procedury.Post();
}

void InicjujPodstawe(TobjPrzychodni& ASesja, TPodstawaZleceniaPrzyjecia& APodstawa, const StartPodstawy& AStart)
{
    TQelClientDataSet& s = APodstawa.Skierowania;
    if (Edytowany(s))
        s.Cancel();
    TQelClientDataSet& pacjenci = ASesja.dmPacjenci().Pacjenci;
    // Set before UstawPlatnika runs below, as the payer rule takes the fund from here; without a
    // current patient it is empty.
    APodstawa.KasaPacjenta = Biezacy(pacjenci) ? TrimmedTextIfPresent(pacjenci, "KASACHORYCH") : std::string();
    const bool odczyt = APodstawa.PodczasOdczytu;
    APodstawa.PodczasOdczytu = true;
    if (AStart.typ != "R") {
        TQelClientDataSet& zlecenia = ASesja.dmZlecenia().Zlecenia;
        // When no order is found, no fresh record is started, so the visit type, payer and queue
        // steps below change no field; only the day is stored.
        if (AStart.przenoszone > 0 && zlecenia.Active() &&
            zlecenia.Locate("KLUCZ", {Variant(AStart.przenoszone)}))
            APodstawa.ZRekordu(zlecenia);
    } else if (ASesja.State() != "DOZODORLEKARSKI") {
        TQelClientDataSet& pobyty = ASesja.dmPobyty().Pobyty;
        // A stay row whose key is 0 doesn't count as a stay, and the patient is used instead.
        if (Biezacy(pobyty) && FieldIntIfPresent(pobyty, "KLUCZ") > 0) {
            APodstawa.ZRekordu(pobyty);
            // Has to follow ZRekordu, which starts a new record and would drop a value set
            // earlier.
            s.FieldByName("CHOROBA").SetValue(pobyty.FieldByName("CHOROBAZAS1").Value());
        } else if (Biezacy(pacjenci)) {
            APodstawa.Nowa();
            ASesja.InicjowaniePodstawyPobytu(s, pacjenci);
        }
    } else {
        APodstawa.Nowa();
        // The office visit current; none: the fresh record only.
        if (TQelClientDataSet& wizyta = ASesja.dmRuchPrzychodni().RuchPrzychodni; Biezacy(wizyta))
            ASesja.ZlecenieZDozodoru(wizyta, s);
    }
    // For "R" the unit's visit type, when not blank, replaces whatever the source gave; for the
    // other kinds it only fills a blank. With "B" in the settings and "A" in the record, "R" ends
    // with "B" and "P" keeps "A".
    if (Edytowany(s) && !(AStart.typ != "R" && !Trim(s.FieldByName("TYPWIZYTY").AsString()).empty()) &&
        !Trim(AStart.typWizytyZakladu).empty())
        s.FieldByName("TYPWIZYTY").SetAsString(AStart.typWizytyZakladu);
    // Put back before the last two steps, since UstawKolejke writes nothing while it is raised.
    // The payer goes first because the queue depends on the payer type.
    APodstawa.PodczasOdczytu = odczyt;
    APodstawa.UstawPlatnika(AStart.typDyzuru);
    APodstawa.UstawKolejke(AStart.dzien);
}

} // namespace qel
