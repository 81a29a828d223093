#include "oSkierowanieZP1.h"

#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "P1_Skierowania.h"
#include "P1_func.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dE_skierowania.h"
#include "dZlecenia.h"
#include "oSkierowanie.h"

namespace qel {

namespace {

const TekstyPowiadomienia kBraki{"Czy wysłać informację o brakach w dokumentacji skierowania ?",
                                 "Informacja o brakach w dokumentacji", "Informacja o brakach w dokumentacji", "INF",
                                 "Informację wysłano"};
const TekstyPowiadomienia kRezygnacja{"Czy wysłać informację o rezygnacji z realizacji skierowania ?",
                                      "Rezygnacja z realizacji skierowania", "Rezygnacja z realizacji", "REZ",
                                      "Wysłano informację o rezygnacji wykonania skierowania"};
const TekstyPowiadomienia kZakonczenie{"Czy wysłać informację o zakończeniu realizacji skierowania ?",
                                       "Zakończenie realizacji skierowania", "Zakończenie realizacji", "ZRZ",
                                       "Wysłano informację o zakończeniu realizacji skierowania"};

void Pole(TQelClientDataSet& ds, const char* nazwa, const std::string& wartosc)
{
    if (wartosc.empty())
        ds.FieldByName(nazwa).Clear();
    else
        ds.FieldByName(nazwa).SetAsString(wartosc);
}

// The lines of a text (LF or CR LF ends); an empty text gives none.
std::vector<std::string> LinieTekstu(const std::string& tekst)
{
    std::vector<std::string> linie;
    if (tekst.empty())
        return linie;
    for (std::string l : SplitString(tekst, "\n")) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        linie.push_back(std::move(l));
    }
    return linie;
}

std::string Linie(const std::vector<std::string>& linie)
{
    std::string t;
    for (std::size_t i = 0; i < linie.size(); ++i)
        t += (i > 0 ? "\n" : "") + linie[i];
    return t;
}

} // namespace

std::string OpisRodzajuPodmiotu(const std::string& kod)
{
    if (kod == "PL")
        return "PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ";
    if (kod == "PR")
        return "PRAKTYKA LEKARSKA";
    return {};
}

const TekstyPowiadomienia& Teksty(PowiadomienieP1 p)
{
    switch (p) {
    case PowiadomienieP1::Braki:
        return kBraki;
    case PowiadomienieP1::Rezygnacja:
        return kRezygnacja;
    case PowiadomienieP1::Zakonczenie:
        break;
    }
    return kZakonczenie;
}

DaneSkierowaniaZP1 CzytajSkierowanieZP1(const P1Context& kontekst, const std::string& dokument)
{
    DaneSkierowaniaZP1 d;
    if (Trim(dokument).empty())
        return d;
    P1Document doc;
    try {
        doc.LoadFromXML(dokument);
    } catch (const std::exception&) {
        d.Blad = kNiepoprawnyDokumentSkierowania;
        return d;
    }
    d.Jest = true;
    const TP1_Firma firma(kontekst, doc);
    d.FPodmiot = OpisRodzajuPodmiotu(firma.Typ_swd());
    d.FNazwa = firma.Nazwa();
    d.FTelefon = firma.Telefon();
    d.FMiejscowosc = firma.Miejscowosc();
    d.FKodPoczt = firma.KodPoczt();
    d.FUlica = firma.Ulica();
    d.FDom = firma.Dom();
    d.FLokal = firma.Lokal();
    d.FNFZIdent = firma.NFZIdent();
    const TP1_zaklad zaklad(kontekst, doc, firma);
    d.ZNazwa = zaklad.Nazwa();
    d.ZKod_I = firma.Id_podmiotu_ext();
    d.ZKod_V = zaklad.Id_miejscepracy_V();
    d.ZKod_VII = zaklad.Id_miejscepracy_VII();
    d.ZKod_VIII = zaklad.Id_miejscepracy_VIII();
    d.ZTelefon = zaklad.Telefon();
    const TP1_LekarzPiel lekarz(kontekst, doc);
    d.RolaBiznesowa = lekarz.Id_rolabiznesowa();
    d.LTytul = lekarz.Tytul();
    d.LNazwisko = lekarz.Nazwisko();
    d.LImiona = lekarz.Imie();
    d.LNrPrawa = lekarz.Id_uzytkownika_ext();
    d.LKodSpec = lekarz.KodSpecjalnosci();
    d.LNazwaSpec = lekarz.NazwaSpecjalnosci();
    const TP1_Zlecenie z(doc);
    d.SData = z.Data();
    d.STytul = z.Tytul();
    d.SRodzaj = z.RodzajOpis();
    d.Ubezp = z.Ubezp();
    d.SGdzie = z.VIII();
    d.SGdzieNazwa = z.VIII_nazwa();
    d.SRozpoznania = z.Rozpoznania();
    d.SOpisyRozpoznan = z.OpisyRozpoznan();
    d.SProc = z.Proc();
    d.SOpisProc = z.OpisProc();
    d.SOpis = LinieTekstu(z.Opis());
    d.SOpis.emplace_back();
    for (auto& l : LinieTekstu(z.CelWykonano()))
        d.SOpis.push_back(l);
    if (z.ZlecPilne()) {
        d.SOpis.emplace_back();
        d.SOpis.emplace_back(kPierwotnePilne);
    }
    d.NrRoot = z.NrSkierowaniaRoot();
    d.NrExtension = z.NrSkierowania();
    if (const P1Node root = doc.DocumentElement(); root && root.LocalName() == "ClinicalDocument") {
        for (const P1Node& n : root.ChildElements())
            if (n.LocalName() == "id") {
                d.IdRoot = n.Attribute("root");
                d.IdExtension = n.Attribute("extension");
                break;
            }
    }
    return d;
}

TobjSkierowanieZP1::TobjSkierowanieZP1(TdmZlecenia& zlecenia, WymianaSkierowania& wymiana, P1Context kontekst,
                                       Uzytkownik uzytkownik, std::function<TDateTime()> zegar)
    : zlecenia_(zlecenia), wymiana_(wymiana), kontekst_(std::move(kontekst)), uzytkownik_(std::move(uzytkownik)),
      zegar_(std::move(zegar))
{
}

TDateTime TobjSkierowanieZP1::Teraz() const { return zegar_ ? zegar_() : Now(); }

void TobjSkierowanieZP1::Zapisz()
{
    if (ZapiszZlecenie)
        ZapiszZlecenie();
    else
        zlecenia_.ZleceniaZapisz();
}

void TobjSkierowanieZP1::Przygotuj()
{
    zlecenia_.Skierowania_P1Wyczysc();
    zlecenia_.Skierowania_P1Otwarcie();
    TQelClientDataSet& h = zlecenia_.Skierowania_P1;
    dokument_.clear();
    wczesniejsze_.clear();
    if (h.Active() && !h.IsEmpty()) {
        h.First();
        dokument_ = FieldText(h, "DOKUMENT");
        h.Last();
        wczesniejsze_ = FieldText(h, "KOMENTARZE");
    }
    dane_ = CzytajSkierowanieZP1(kontekst_, dokument_);
}

bool TobjSkierowanieZP1::KrotkiKomentarz(const std::vector<std::string>& komentarz)
{
    return CharCount(JoinStrings(komentarz, " ")) < 5;
}

std::string TobjSkierowanieZP1::TekstPowiadomienia(PowiadomienieP1 p, const std::vector<std::string>& komentarz)
{
    std::string t = std::string(Teksty(p).PierwszaLinia) + "\r\n\r\n";
    for (const auto& l : komentarz)
        t += l + "\r\n";
    return t;
}

WynikP1 TobjSkierowanieZP1::WyslijPowiadomienie(PowiadomienieP1 p, const std::vector<std::string>& komentarz)
{
    if (!dane_.Blad.empty())
        throw Error(dane_.Blad);
    if (p != PowiadomienieP1::Zakonczenie && KrotkiKomentarz(komentarz))
        throw Error(kKrotkiKomentarz);
    const std::string tekst = TekstPowiadomienia(p, komentarz);
    switch (p) {
    case PowiadomienieP1::Braki:
        wymiana_.ZgloszenieBrakow(dane_.NrRoot, dane_.NrExtension, tekst);
        break;
    case PowiadomienieP1::Rezygnacja:
        wymiana_.RezygnacjaZRealizacji(dane_.NrRoot, dane_.NrExtension, tekst);
        break;
    case PowiadomienieP1::Zakonczenie:
        wymiana_.ZakonczenieRealizacji(dane_.NrRoot, dane_.NrExtension, tekst);
        break;
    }
    return wymiana_.Wynik();
}

std::vector<std::string> TobjSkierowanieZP1::KomunikatBleduPowiadomienia(const WynikP1& w)
{
    std::vector<std::string> linie{"Wystąpiły błędy przy wysyłaniu do P1"};
    linie.insert(linie.end(), w.Bledy.begin(), w.Bledy.end());
    return linie;
}

void TobjSkierowanieZP1::ZapiszPowiadomienie(PowiadomienieP1 p, const std::vector<std::string>& komentarz,
                                             const WynikP1& w)
{
    if (w.Blad)
        return;
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    const TDateTime teraz = Teraz();
    std::string status = TrimmedText(z, "P1_STATUS");
    if (p != PowiadomienieP1::Braki) {
        status = p == PowiadomienieP1::Rezygnacja ? "WYSTAWIONE" : "ZREALIZOWANE";
        z.Edit();
        z.FieldByName("STAN").SetAsString(p == PowiadomienieP1::Rezygnacja ? "R" : "W");
        z.FieldByName("WYK_DATA").SetAsDateTime(teraz);
        z.FieldByName("P1_STATUS").SetAsString(status);
        Zapisz();
    }
    std::vector<std::string> opis{"", Teksty(p).Tytul, ""};
    opis.insert(opis.end(), komentarz.begin(), komentarz.end());
    const std::string komentarze =
        KomentarzeRealizacji(teraz, uzytkownik_.Grupa, uzytkownik_.Symbol, opis, wczesniejsze_);
    zlecenia_.Skierowania_P1Append();
    TQelClientDataSet& h = zlecenia_.Skierowania_P1;
    h.FieldByName("OPERACJA").SetAsString(Teksty(p).Operacja);
    h.FieldByName("DATA").SetAsDateTime(teraz);
    Pole(h, "NAZWIMIE_WYSTAWCY", uzytkownik_.Nazwa);
    Pole(h, "STATUS", status);
    Pole(h, "WERYFIKACJA", w.BledyTekst());
    h.FieldByName("KOMENTARZE").SetAsString(komentarze);
    zlecenia_.Skierowania_P1Zapisz();
    wczesniejsze_ = komentarze;
}

WynikP1 TobjSkierowanieZP1::OdczytStatusu()
{
    wymiana_.OdczytDokumentuSkierowania(dane_.IdRoot, dane_.IdExtension);
    return wymiana_.Wynik();
}

void TobjSkierowanieZP1::ZapiszStatus(const WynikP1& w)
{
    if (w.Blad)
        return;
    if (!w.Status.empty()) {
        zlecenia_.Zlecenia.Edit();
        UstawStatusP1Zlecenia(zlecenia_, w.Status, false, Teraz());
        Zapisz();
    }
    zlecenia_.Skierowania_P1Append();
    TQelClientDataSet& h = zlecenia_.Skierowania_P1;
    h.FieldByName("OPERACJA").SetAsString("ODC");
    h.FieldByName("DATA").SetAsDateTime(Teraz());
    Pole(h, "STATUS", w.Status);
    Pole(h, "NAZWIMIE_WYSTAWCY", uzytkownik_.Nazwa);
    Pole(h, "KOMENTARZE", Linie(w.Komentarze));
    Pole(h, "WERYFIKACJA", w.BledyTekst());
    zlecenia_.Skierowania_P1Zapisz();
}

std::vector<std::string> TobjSkierowanieZP1::KomunikatStatusu(const WynikP1& w)
{
    return TobjSkierowanie::KomunikatStatusu(w);
}

void TobjSkierowanieZP1::WypelnijDaneSkierowania(const std::string& nazwaOddzialuNFZ)
{
    TQelClientDataSet& ds = zlecenia_.DaneSkierowania;
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    if (!ds.Active())
        ds.CreateDataSet();
    ds.SetLogChanges(false);
    ds.EmptyDataSet();
    ds.Append();
    const DaneSkierowaniaZP1& d = dane_;
    auto set = [&ds](const char* nazwa, const std::string& v) { Pole(ds, nazwa, v); };
    set("FPodmiot", d.FPodmiot);
    set("FNazwa", TrimmedTextIfPresent(z, "Skr_firma_opis").empty() ? d.FNazwa : TrimmedTextIfPresent(z, "Skr_firma_opis"));
    set("FTelefon", d.FTelefon);
    set("FMiejscowosc", d.FMiejscowosc);
    set("FKodPoczt", d.FKodPoczt);
    set("FUlica", d.FUlica);
    set("FDom", d.FDom);
    set("FLokal", d.FLokal);
    set("FNFZIdent", d.FNFZIdent);
    set("ZNazwa", d.ZNazwa);
    set("ZKod_I", d.ZKod_I);
    set("ZKod_V", d.ZKod_V);
    set("ZKod_VII", d.ZKod_VII);
    set("ZKod_VIII", d.ZKod_VIII);
    set("ZTelefon", d.ZTelefon);
    set("RolaBiznesowa", d.RolaBiznesowa);
    set("LTytul", d.LTytul);
    set("LNazwisko", d.LNazwisko);
    set("LImiona", d.LImiona);
    set("LNrPrawa", d.LNrPrawa);
    set("LKodSpec", d.LKodSpec);
    set("LNazwaSpec", d.LNazwaSpec);
    if (d.SData > 0)
        ds.FieldByName("SData").SetAsDateTime(d.SData);
    set("STytul", d.STytul);
    set("SRodzaj", d.SRodzaj);
    set("PNFZ", nazwaOddzialuNFZ);
    set("SGdzie", d.SGdzie);
    set("SGdzieNazwa", d.SGdzieNazwa);
    set("SRozpoznania", d.SRozpoznania);
    set("SOpisyRozpoznan", d.SOpisyRozpoznan);
    set("SProc", d.SProc);
    set("SOpisProc", d.SOpisProc);
    set("SOpis", Linie(d.SOpis));
    set("WczesniejszeKomentarze", wczesniejsze_);
    if (d.Jest) {
        P1Document doc;
        doc.LoadFromXML(dokument_);
        const TP1_Pacjent p(kontekst_, doc);
        set("PNazwisko", p.Nazwisko());
        set("PImie1", p.Imie1());
        set("PImie2", p.Imie2());
        set("PTypIdent", p.TypIdentOpis());
        set("PIdent", p.Ident());
        set("PPLec", p.Plec());
        if (const TDateTime ur = TextToDateYMD(p.BirthDate().substr(0, 8), true); ur > 0)
            ds.FieldByName("PDataUrodzenia").SetAsDateTime(ur);
        set("PMiejscowosc", p.Miejscowosc());
        set("PUlica", p.Ulica());
        set("PDom", p.Dom());
        set("PLokal", p.Lokal());
        set("PKodPoczt", p.KodPoczt());
    }
    set("skr_root", TrimmedText(z, "SKR_ROOT"));
    set("skr_extension", TrimmedText(z, "SKR_EXTENSION"));
    ds.Post();
}

} // namespace qel
