/*
 * Fills two separate sets of drug tables from constants. AddDemoDrugs writes the producer and code
 * lists, the refunded drugs, the register of medicinal products and two saved compounding recipes;
 * AddDemoPharmindex writes the PHI_ tables of a drug compendium. Neither reads what the other
 * wrote, so their order is free. Within each, rows refer to one another by codes and numbers typed
 * into the data, and those have to be kept in step by hand. Neither looks for rows already
 * present, so both expect tables that do not hold these keys yet.
 */
#include "UpdaterDemoLeki.h"

#include <string>

#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

using namespace demo;

// Only the two recipes at the end use the four keys: family goes with doctor, and internal with
// admin. The drug lists before them do not depend on any unit or person. The counter lp runs on
// from the code list into the refunded drugs, so those two loops have to stay in this order.
void AddDemoDrugs(Transaction& tr, int family, int doctor, int internal, int admin) {
    // A producer is known by typ and kod together, as the same kod can occur in more than one
    // catalogue.
    struct Producent { const char* typ; const char* kod; const char* nazwa; const char* kraj; };
    // "PF" is entered under both KSBLOZ and MZREF. The second row is there for the refunded drugs,
    // which are written with type MZREF and producer PF; without it they would have no producer of
    // their own type.
    for (const Producent& p : {Producent{"KSBLOZ", "PF", "Polfa Warszawa S.A.", "Polska"},
                               Producent{"KSBLOZ", "US", "US Pharmacia Sp. z o.o.", "Polska"},
                               Producent{"BAZYL", "BA", "Bayer AG", "Niemcy"},
                               Producent{"BAZYL", "GS", "GlaxoSmithKline", "Wielka Brytania"},
                               Producent{"MZREF", "PF", "Polfa Warszawa S.A.", "Polska"}})
        ExecuteSql(tr, "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES (?, ?, ?, ?)",
                   {Variant(std::string(p.typ)), Variant(std::string(p.kod)), Variant(std::string(p.nazwa)),
                    Variant(std::string(p.kraj))});
    // producent holds a producer code, not a name, and is meant to be read within the same typ:
    // "US" in a KSBLOZ row is the producer entered above as KSBLOZ and "US". lp is the position
    // inside one catalogue.
    struct Kod {
        const char* typ; const char* kod; int lp; const char* nazwa; const char* mn; const char* postac;
        const char* dawka; const char* opakowanie; const char* producent;
    };
    // Counts the rows written to BAZYL_KODY across both catalogues, unlike the lp member of Kod,
    // which starts again at 1 for each.
    int lp = 0;
    // Four rows for each of the two catalogues. Paracetamol and acetylsalicylic acid occur in
    // both, so a search by substance finds drugs from either, and two KSBLOZ rows share
    // paracetamol at the same strength, which gives a pair of equivalents.
    for (const Kod& k : {Kod{"KSBLOZ", "1234567", 1, "Apap", "Paracetamolum", "tabl. powl.", "500 mg", "12 szt.", "US"},
                         Kod{"KSBLOZ", "2345678", 2, "Paracetamol Polfa", "Paracetamolum", "tabl.", "500 mg",
                             "20 szt.", "PF"},
                         Kod{"KSBLOZ", "3456789", 3, "Polopiryna S", "Acidum acetylsalicylicum", "tabl.", "300 mg",
                             "20 szt.", "PF"},
                         Kod{"KSBLOZ", "4567890", 4, "Ibuprom", "Ibuprofenum", "tabl. powl.", "200 mg", "10 szt.",
                             "US"},
                         Kod{"BAZYL", "B0001", 1, "Aspirin", "Acidum acetylsalicylicum", "tabl.", "500 mg",
                             "20 szt.", "BA"},
                         Kod{"BAZYL", "B0002", 2, "Augmentin", "Amoxicillinum + Acidum clavulanicum", "tabl. powl.",
                             "875 mg + 125 mg", "14 szt.", "GS"},
                         Kod{"BAZYL", "B0003", 3, "Ciprobay", "Ciprofloxacinum", "tabl. powl.", "500 mg", "10 szt.",
                             "BA"},
                         Kod{"BAZYL", "B0004", 4, "Panadol", "Paracetamolum", "tabl.", "500 mg", "24 szt.", "GS"}}) {
        // The code is stored twice, whole as BAZYL and cut to seven characters as BLOZ7. "1234567"
        // fills the seven exactly, while "B0001" has five and passes unchanged, because substr
        // stops at the end of the string.
        ExecuteSql(tr,
                   "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, BLOZ7, NAZWA, NAZWA_MN, POSTAC, DAWKA, OPAKOWANIE, SL_PROD, "
                   "VAT, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 8, 0, CURRENT_TIMESTAMP)",
                   {Variant(std::string(k.typ)), Variant(std::string(k.kod)), Variant(k.lp),
                    Variant(std::string(k.kod).substr(0, 7)), Variant(std::string(k.nazwa)),
                    Variant(std::string(k.mn)), Variant(std::string(k.postac)), Variant(std::string(k.dawka)),
                    Variant(std::string(k.opakowanie)), Variant(std::string(k.producent))});
        // Stands at 8 after the loop, so the refunded drugs continue from 9.
        ++lp;
    }
    // odplatnosc is text because it holds either a letter, "R" for the flat fee, or a percentage
    // such as "30%". doplata is what the patient pays; it is typed in and not worked out from the
    // price and the limit.
    struct Refundowany {
        const char* ean; const char* nazwa; const char* mn; const char* opakowanie; double cena; const char* odplatnosc;
        double limit; double doplata; const char* zakres; const char* grupa; const char* nazwaGrupy;
    };
    // The patient's payment has to agree with the other figures when a price is changed. In the
    // first row the price exceeds the limit by 9.87 - 9.12 = 0.75, and with a flat fee of 3.20
    // that makes 3.95. The third row follows the same sum: 8.15 - 7.90 = 0.25, and 3.45 with the
    // fee. The three names recur in the register of products below, but under other EAN codes, so
    // the name is what the two lists have in common.
    for (const Refundowany& r :
         {Refundowany{"5909990012345", "Metformax 500", "Metformini hydrochloridum", "60 tabl.", 9.87, "R", 9.12, 3.95,
                      "Cukrzyca typu 2", "21.0", "Leki przeciwcukrzycowe - biguanidy"},
          Refundowany{"5909990023456", "Bisocard 5", "Bisoprololi fumaras", "30 tabl.", 12.40, "30%", 10.21, 5.26,
                      "Nadciśnienie tętnicze", "35.0", "Leki beta-adrenolityczne - kardioselektywne"},
          Refundowany{"5909990034567", "Amlozek 5", "Amlodipinum", "30 tabl.", 8.15, "R", 7.90, 3.45,
                      "Choroba niedokrwienna serca", "38.0", "Antagonisty wapnia - pochodne dihydropirydyny"}}) {
        // For these rows the BAZYL column takes the EAN instead of a catalogue code. The prefix
        // increment numbers them 9, 10 and 11. Form, dose, BLOZ7 and VAT are left out of the
        // insert, so code reading BAZYL_KODY meets rows both with and without them.
        ExecuteSql(tr,
                   "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA, NAZWA_MN, OPAKOWANIE, SL_PROD, CENA_DET, ODPLATNOSC, "
                   "FIN_LIMIT, DOPLATA, ZAKRES_WSKAZAN, GRUPA_LIMIT, NAZWA_LIMIT, UTWORZYL, UTWORZONO) "
                   "VALUES ('MZREF', ?, ?, ?, ?, ?, 'PF', ?, ?, ?, ?, ?, ?, ?, 0, CURRENT_TIMESTAMP)",
                   {Variant(std::string(r.ean)), Variant(++lp), Variant(std::string(r.nazwa)),
                    Variant(std::string(r.mn)), Variant(std::string(r.opakowanie)), Variant(r.cena),
                    Variant(std::string(r.odplatnosc)), Variant(r.limit), Variant(r.doplata),
                    Variant(std::string(r.zakres)), Variant(std::string(r.grupa)), Variant(std::string(r.nazwaGrupy))});
    }
    // wielkosc is a number whose meaning depends on jm: 12 pieces, 15 grams or 500 millilitres.
    // stosowana is the name in common use and may be blank or a dash.
    struct Produkt {
        const char* id; const char* ean; const char* nazwa; const char* stosowana; const char* substancje;
        const char* postac; const char* moc; int wielkosc; const char* jm; const char* atc; const char* podmiot;
        const char* kategoria;
    };
    // Source of the package identifiers, which are independent of the product identifiers.
    int opakowanie = 0;
    // The rows differ on purpose of coverage: a common name given as a dash, left blank or filled
    // in; a combination with two substances separated by a comma; a blank strength for the
    // infusion fluid; sizes in pieces, grams and millilitres; and the three availability
    // categories OTC, Rp and Lz. Substances and ATC codes match across the paracetamol pair and
    // the ibuprofen pair, so that either can be used to find an equivalent.
    for (const Produkt& p :
         {Produkt{"100001", "5909990000011", "Apap", "-", "Paracetamolum", "tabletki powlekane", "500 mg", 12, "szt.",
                  "N02BE01", "US Pharmacia Sp. z o.o.", "OTC"},
          Produkt{"100002", "5909990000028", "Paracetamol Polfa", "", "Paracetamolum", "tabletki", "500 mg", 20,
                  "szt.", "N02BE01", "Polfa Warszawa S.A.", "OTC"},
          Produkt{"100003", "5909990000035", "Ibuprom", "", "Ibuprofenum", "tabletki powlekane", "200 mg", 10,
                  "szt.", "M01AE01", "US Pharmacia Sp. z o.o.", "OTC"},
          Produkt{"100004", "5909990000042", "Nurofen Forte", "Nurofen", "Ibuprofenum", "tabletki powlekane",
                  "400 mg", 24, "szt.", "M01AE01", "Reckitt Benckiser", "OTC"},
          Produkt{"100005", "5909990000059", "Augmentin", "", "Amoxicillinum, Acidum clavulanicum",
                  "tabletki powlekane", "875 mg + 125 mg", 14, "szt.", "J01CR02", "GlaxoSmithKline", "Rp"},
          Produkt{"100006", "5909990000066", "Metformax 500", "", "Metformini hydrochloridum", "tabletki", "500 mg",
                  60, "szt.", "A10BA02", "Teva", "Rp"},
          Produkt{"100007", "5909990000073", "Bisocard 5", "", "Bisoprololi fumaras", "tabletki powlekane", "5 mg",
                  30, "szt.", "C07AB07", "Polpharma", "Rp"},
          Produkt{"100008", "5909990000080", "Amlozek 5", "", "Amlodipinum", "tabletki", "5 mg", 30, "szt.",
                  "C08CA01", "Polpharma", "Rp"},
          Produkt{"100009", "5909990000097", "Polopiryna S", "", "Acidum acetylsalicylicum", "tabletki", "300 mg",
                  20, "szt.", "N02BA01", "Polfa Warszawa S.A.", "OTC"},
          Produkt{"100010", "5909990000103", "Ciprobay", "", "Ciprofloxacinum", "tabletki powlekane", "500 mg", 10,
                  "szt.", "J01MA02", "Bayer AG", "Rp"},
          Produkt{"100011", "5909990000110", "Hydrocortisonum", "Hydrokortyzon", "Hydrocortisoni acetas", "krem",
                  "10 mg/g", 15, "g", "D07AA02", "Jelfa", "Rp"},
          Produkt{"100012", "5909990000127", "Sol. Ringeri", "Płyn Ringera", "Natrii chloridum, Kalii chloridum",
                  "roztwór do infuzji", "", 500, "ml", "B05BB01", "Fresenius Kabi", "Lz"}}) {
        // The increment gives packages "1" to "12", stored as text, next to products "100001" to
        // "100012". The values follow the column list and not the order of the struct's members:
        // the ATC code and the responsible company come before the name.
        ExecuteSql(tr,
                   "INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, ATC, PODMIOTODPOWIEDZIALNY, POSTAC, MOC, "
                   "NAZWAPRODUKTU, NAZWASTOSOWANA, SUBSTANCJECZYNNE, WIELKOSC, JM, KATEGORIADOSTEPNOSCI, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, 'P', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, CURRENT_TIMESTAMP)",
                   {Variant(std::string(p.id)), Variant(std::to_string(++opakowanie)), Variant(std::string(p.ean)),
                    Variant(std::string(p.atc)), Variant(std::string(p.podmiot)), Variant(std::string(p.postac)),
                    Variant(std::string(p.moc)), Variant(std::string(p.nazwa)), Variant(std::string(p.stosowana)),
                    Variant(std::string(p.substancje)), Variant(p.wielkosc), Variant(std::string(p.jm)),
                    Variant(std::string(p.kategoria))});
    }
    // zaklad and osoba say whose recipe it is; tekst holds the whole recipe as sectioned text with
    // CR LF line ends.
    struct Zapisana { int zaklad; int osoba; const char* ident; const char* nazwa; const char* tekst; };
    // An ingredient line starts with a dot and holds name, amount, unit and a Tak or Nie flag,
    // separated by equals signs. "ad" means made up to, so its amount has to equal
    // WielkoscOpakowania: 50 g for the ointment, 100 ml for the syrup. The ointment's 1 g of
    // salicylic acid in 50 g is the 2% of its name. Each recipe gets a newly drawn key, and osoba
    // is bound twice, as the owner and as the person who created the row.
    for (const Zapisana& z :
         {Zapisana{family, doctor, "MASCSAL", "Maść salicylowa 2%",
                   "[Dane]\r\nNazwa=Maść salicylowa 2%\r\nWielkoscOpakowania=50\r\nJednostkaMiary=g\r\n"
                   "[Skladniki]\r\n.Acidum salicylicum=1=g=Tak\r\n.Vaselinum album=ad 50=g=Nie\r\n"
                   "[Podsumowanie]\r\n.M.f. ung.\r\n[Info]\r\n.Przechowywać w temperaturze pokojowej\r\n"},
          Zapisana{internal, admin, "SYROP", "Syrop prawoślazowy",
                   "[Dane]\r\nNazwa=Syrop prawoślazowy\r\nWielkoscOpakowania=100\r\nJednostkaMiary=ml\r\n"
                   "[Skladniki]\r\n.Sirupus Althaeae=ad 100=ml=Tak\r\n[Podsumowanie]\r\n.M.f. sir.\r\n"
                   "[Info]\r\n.Wstrząsnąć przed użyciem\r\n"}})
        ExecuteSql(tr,
                   "INSERT INTO RECEPTURYRECEPTY (KLUCZ, ZAKLAD, OSOBA, IDENT, NAZWA, RECEPTURA, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_NAGLOWEKRECEPTY")), Variant(z.zaklad), Variant(z.osoba),
                    Variant(std::string(z.ident)), Variant(std::string(z.nazwa)), Variant(std::string(z.tekst)),
                    Variant(z.osoba)});
}

// The dictionaries, companies, drugs and their links go in first, then the packages, and last the
// safety and market rows that refer to package numbers. Keys are typed in, not drawn, because
// later rows quote them: drug 3001 names company 901, substances 501 and 502 and ATC code N02BE01,
// and packages 400101 and 400102 name drug 3001.
void AddDemoPharmindex(Transaction& tr) {
    // Whole statements without parameters, so an apostrophe in a text would have to be doubled.
    // ATC entries form a tree through ATCPARENT, for example C09AA05 under C09 under C. They are
    // not sorted parent first: M01AE01 stands before M01 and M. Some descriptions keep their
    // markup and comparison signs as HTML entities, so a reader of these columns has to decode
    // them. The three drugs fill different description columns, and those not named in an insert
    // are not set by it.
    const char* const rows[] = {
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(0, '100%', 'Odpłatność 100%', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(1, 'B', 'Bezpłatnie do limitu', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(2, 'R', 'Ryczałt', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(3, '30%', 'Odpłatność 30%', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(4, '50%', 'Odpłatność 50%', 'active')",
        "INSERT INTO PHI_PRESCRIPTIONS (PRESCRIPTIONTYPEID, PRESCRIPTIONTYPE, PRESCRIPTIONTYPEDESC, STATUS) VALUES "
        "(1, 'Rp', 'Wydawany z przepisu lekarza', 'active')",
        "INSERT INTO PHI_DISEASES (DISEASEID, DISEASE, DISEASEDESC, DISEASETYPE, STATUS) VALUES "
        "(74, 'We wszystkich zarejestrowanych wskazaniach', 'Refundacja we wskazaniach z charakterystyki produktu:', 1, "
        "'active')",
        "INSERT INTO PHI_DISEASES (DISEASEID, DISEASE, DISEASEDESC, DISEASETYPE, STATUS) VALUES "
        "(2001, 'Nadciśnienie tętnicze', 'Leczenie nadciśnienia tętniczego u dorosłych &gt; 65 lat', 2, 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('C', 'Układ sercowo-naczyniowy', '1', '', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('C09', 'Leki działające na układ renina-angiotensyna', '2', 'C', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('C09AA05', 'Ramipryl', '3', 'C09', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('N', 'Układ nerwowy', '1', '', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('N02', 'Leki przeciwbólowe', '2', 'N', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('N02BE01', 'Paracetamol', '3', 'N02', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('M01AE01', 'Ibuprofen', '3', 'M01', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('M', 'Układ mięśniowo-szkieletowy', '1', '', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('M01', 'Leki przeciwzapalne i przeciwreumatyczne', '2', 'M', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (501, 'PARACETAMOLUM', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (502, 'COFFEINUM', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (503, 'RAMIPRILUM', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (504, 'IBUPROFENUM', 'active')",
        "INSERT INTO PHI_COMPANYLIST (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYSTREET, COMPANYZIP, COMPANYCITY, "
        "COMPANYTEL, COMPANYFAX, COMPANYEMAIL, COMPANYWWW, STATUS, COUNTRY) VALUES (901, 'Farmavita', "
        "'Farmavita Polska Sp. z o.o.', 'ul. Apteczna 7', '00-001', 'Warszawa', '22 100 20 30', '22 100 20 31', "
        "'kontakt@farmavita.example', 'www.farmavita.example', 'active', 'Polska')",
        "INSERT INTO PHI_COMPANYLIST (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYSTREET, COMPANYZIP, COMPANYCITY, "
        "STATUS, COUNTRY) VALUES (902, 'Cardiopharm', 'Cardiopharm S.A.', 'ul. Sercowa 1', '30-002', 'Kraków', "
        "'active', 'Polska')",
        "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGPRODNAME, DRUGATC, DRUGTHERCLASS, "
        "DRUGDESCACTIVITY, DRUGDESCINDICATION, DRUGDESCCONTRIND, DRUGDESCDOSAGE, DRUGDESCCOMPOSITION, STATUS) VALUES "
        "(3001, 'Paramed', 901, 'Farmavita', 'N02BE01', 'Leki przeciwbólowe i przeciwgorączkowe', "
        "'&lt;b&gt;Paracetamol&lt;/b&gt; działa przeciwbólowo i przeciwgorączkowo.', "
        "'Bóle różnego pochodzenia, gorączka.', 'Nadwrażliwość na paracetamol, ciężka niewydolność wątroby.', "
        "'Dorośli: 500-1000 mg co 4-6 godzin, nie więcej niż 4 g na dobę.', "
        "'1 tabletka zawiera 500 mg paracetamolu i 65 mg kofeiny.', 'active')",
        "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGPRODNAME, DRUGATC, DRUGTHERCLASS, "
        "DRUGDESCACTIVITY, DRUGDESCINDICATION, DRUGDESCWARNING, DRUGDESCPREGN, STATUS) VALUES "
        "(3002, 'Ramicard', 902, 'Cardiopharm', 'C09AA05', 'Inhibitory ACE', "
        "'Inhibitor konwertazy angiotensyny.', 'Nadciśnienie tętnicze, niewydolność serca.', "
        "'Kontrolować stężenie potasu.', 'Przeciwwskazany w &lt;i&gt;II i III trymestrze&lt;/i&gt; ciąży.', "
        "'active')",
        "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGPRODNAME, DRUGATC, DRUGTHERCLASS, "
        "DRUGDESCACTIVITY, STATUS) VALUES (3003, 'Ibuprom', 901, 'Farmavita', 'M01AE01', "
        "'Niesteroidowe leki przeciwzapalne', 'Działa przeciwzapalnie i przeciwbólowo.', 'active')",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3001, 501)",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3001, 502)",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3002, 503)",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3003, 504)",
        "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (3001, 'N02BE01')",
        "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (3002, 'C09AA05')",
        "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (3003, 'M01AE01')",
        "INSERT INTO PHI_PREGNANCYCATEGORY (PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, PREGNANCYCATEGORYNOTES, "
        "RANKING, STATUS) VALUES (1, 'B', 'Badania na zwierzętach nie wykazały zagrożenia', '2', 'active')",
        "INSERT INTO PHI_PREGNANCYCATEGORY (PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, PREGNANCYCATEGORYNOTES, "
        "RANKING, STATUS) VALUES (2, 'D', 'Udowodnione ryzyko dla płodu', '4', 'active')",
        "INSERT INTO PHI_DRIVINGCATEGORY (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES "
        "(1, 'Nie wpływa na sprawność psychomotoryczną')",
        "INSERT INTO PHI_DRIVINGCATEGORY (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES "
        "(2, 'Może upośledzać sprawność psychomotoryczną')",
        "INSERT INTO PHI_MARKETSTATUS (MARKETSTATUSID, MARKETSTATUSDESCSHORT, MARKETSTATUSDESCRIPTION, STATUS) VALUES "
        "(1, 'D', 'Dostępny w obrocie', 'active')",
    };
    // The statements run in array order, so a row placed after another can rely on it being there.
    for (const char* sql : rows) ExecuteSql(tr, sql);
    // payment, ddd and the dosage are text, with a decimal comma in ddd, while price and limit are
    // numbers. equivalent groups interchangeable packages: the two packages of drug 3001 share
    // group 11. sortForm sets the order of packages within one drug.
    struct Package {
        int id, drug, sortForm;
        const char *shortName, *fullName, *form, *dosage, *package, *ean;
        int prescription, reimbursed, equivalent;
        const char *senior, *payment;
        double price, limit;
        const char *ddd, *unit;
    };
    // Package 400201 is the one refunded on prescription and so the one with a limit and payment
    // text. That text has one line per indication, with fields separated by semicolons. The first
    // two fields match keys entered above: 3 and 2001 are the 30% payment and hypertension, 1 and
    // 74 the free-up-to-limit payment and all registered indications. Amounts inside it use a
    // decimal comma, as in 4,20. The other packages leave the text blank and the limit at 0.
    const Package packages[] = {
        {400101, 3001, 1, "Paramed", "Paramed<sup>&#174;</sup> Extra", "tabletki", "500 mg + 65 mg", "12 szt.",
         "5909990100101", 0, 0, 11, "N", "", 9.99, 0, "3", "g"},
        {400102, 3001, 2, "Paramed", "Paramed<sup>&#174;</sup> Extra", "tabletki", "500 mg + 65 mg", "24 szt.",
         "5909990100102", 0, 0, 11, "N", "", 16.49, 0, "3", "g"},
        {400201, 3002, 1, "Ramicard", "Ramicard", "tabletki", "5 mg", "28 szt.", "5909990100201", 1, 1, 21, "T",
         "3;2001;4,20;2;1\n1;74;0,00;1;0", 18.30, 15.10, "2,5", "mg"},
        {400301, 3003, 1, "Ibuprom", "Ibuprom", "tabletki powlekane", "200 mg", "10 szt.", "5909990100301", 0, 0, 0,
         "N", "", 7.50, 0, "1,2", "g"},
    };
    // The EAN is bound twice, the second time behind a '0', which turns the 13 digits of
    // 5909990100101 into the 14 of 05909990100101. The package number is used three times: as the
    // key, as text for CSIOZPRODUCTID, and as BLOZ7 after a remainder that keeps at most seven
    // digits. 400101 has six and comes through unchanged. The 21 values must stay in the order of
    // the question marks, as the constants between them are easy to miscount.
    for (const Package& p : packages)
        ExecuteSql(tr,
                   "INSERT INTO PHI_DRUGFORMS (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, DRUGFULLNAME, "
                   "DRUGFORM, DRUGDOSAGE, DRUGPACKAGE, DRUGEAN, EAN14, BLOZ7, PRESCRIPTIONTYPEID, ISREIMBURSED, "
                   "ISNARCPSYCH, EQUIVALENTGROUPID, SENIOR, CIAZA, PAYMENTDISEASE, PRICE, PRICELIMIT, DDDDOSE, DDDUNIT, "
                   "ERECEPTATYPE, CSIOZPRODUCTID, ZSMOPL, BLOODDONOR, ASBESTOSIS, STATUS) "
                   "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, '0' || ?, ?, ?, ?, 0, ?, ?, 'N', ?, ?, ?, ?, ?, 'L', ?, 0, "
                   "0, 0, 'active')",
                   {Variant(p.id), Variant(p.drug), Variant(p.sortForm), Variant(p.shortName), Variant(p.fullName),
                    Variant(p.form), Variant(p.dosage), Variant(p.package), Variant(p.ean), Variant(p.ean),
                    Variant(std::to_string(p.id % 10000000)), Variant(p.prescription), Variant(p.reimbursed),
                    Variant(p.equivalent), Variant(p.senior), Variant(p.payment), Variant(p.price),
                    Variant(p.limit), Variant(p.ddd), Variant(p.unit), Variant(std::to_string(p.id))});
    // Columns are the package, overall pregnancy category, the three trimesters, lactation and
    // driving. The pregnancy and driving numbers are keys of the category rows above, where 1 is
    // the milder and 2 the more serious. Package 400201 has 1 for the first trimester and 2 for
    // the second and third, in agreement with its drug's description. Package 400301 has no row,
    // which gives a case of a drug without safety data.
    const int safety[][7] = {{400101, 1, 1, 1, 2, 1, 1}, {400102, 1, 1, 1, 2, 1, 1}, {400201, 2, 1, 2, 2, 2, 2}};
    // Bound by position, so the numbers in a row have to keep the order of the column list.
    for (const auto& s : safety)
        ExecuteSql(tr,
                   "INSERT INTO PHI_PACKAGESAFETY (PACKAGEID, PREGNANCYID, TRIMESTER1ID, TRIMESTER2ID, TRIMESTER3ID, "
                   "LACTATIONID, DRIVINGID) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {Variant(s[0]), Variant(s[1]), Variant(s[2]), Variant(s[3]), Variant(s[4]), Variant(s[5]),
                    Variant(s[6])});
    // All four packages get market status 1, available. The list is written out again here and not
    // taken from packages, so a package added above needs its number here as well to receive a
    // status.
    for (int package : {400101, 400102, 400201, 400301})
        ExecuteSql(tr, "INSERT INTO PHI_DRUGFORMMARKETSTATUS (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (?, 1, 'active')",
                   {Variant(package)});
}

} // namespace qel
