#pragma once
// Message records of the SOAP services, written and read by one runtime.
//
// A record is a plain struct with its fields in schema order and a member
// template Pola(v) that hands each field to the visitor v:
//   v.Pole(name, field)      an element: a simple value, a record, a
//                            std::unique_ptr to a record (empty: written nil),
//                            a std::optional (written only when it holds a
//                            value) or a std::vector (one element per item,
//                            or a wrapper of items when the dialect names
//                            an item element for the field);
//   v.Lista(wrapper, item, list, required[, item namespace])
//                            a wrapper of item elements, left out when empty
//                            unless required;
//   v.Atrybut(name, field[, namespace])
//                            an attribute (std::string or std::optional).
// The same Pola serves the writer and the reader.
//
// What differs between services is the dialect object, which the runtime asks
// for everything it does not decide itself:
//   using Przestrzen, Kontekst;            a namespace label; what names a record's fields
//   kBezPrzestrzeni, kPozycjeList          the unqualified label; the default namespace of list items
//   kPustyKrotko                           an empty record or wrapper as <x/> (else <x></x>)
//   kScisle                                reading: a required element missing or one repeated
//                                          raises (Brak, Powtorzony); else the first one counts and
//                                          a missing one leaves the field empty
//   template <class R> KontekstRekordu()   the naming context of R's fields
//   NazwaPola(ctx, pole), NazwaAtrybutu(ctx, pole, ns), ElementListy(ctx, pole)
//                                          wire names (ElementListy: lokalna null for none;
//                                          NazwaPola: lokalna null, the field is neither written
//                                          nor read: it keeps what it holds)
//   DopiszPrzedrostek(out, ns), Uri(ns)    the prefix written ("p:"), the URI matched on reading
//   DopiszWartosc(out, element, v), DopiszAtrybut(out, text)
//                                          escaped texts of simple values and attributes
//   Nil(node), CzytajWartosc(node, v)      reading of simple values (with the dialect's errors)
//   BezNil() (optional)                    true: a null record is left out, not written nil
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct _xmlNode;

namespace qel::soap {

// A wire name: the namespace label and the local name.
template <class P>
struct NazwaXml {
    P ns;
    const char* lokalna;
};

// The next element child after `after` (the first when null) with that local
// name, in the namespace `uri` (no namespace when empty); null when none.
_xmlNode* DzieckoRekordu(_xmlNode* parent, _xmlNode* after, const std::string& uri, const char* local);
// An attribute in the namespace `uri` (no namespace when empty).
std::optional<std::string> AtrybutRekordu(_xmlNode* node, const char* name, const std::string& uri);
// The marking of a null record on writing.
inline constexpr const char* kZapisNil = " xsi:nil=\"true\"/>";

namespace detail {

struct BezPol {};

template <class T>
concept Opcjonalny = requires { typename T::value_type; } && std::derived_from<T, std::optional<typename T::value_type>>;

template <class T>
struct Wektor : std::false_type {};
template <class T, class A>
struct Wektor<std::vector<T, A>> : std::true_type {};

template <class T>
struct Wskaznik : std::false_type {};
template <class T>
struct Wskaznik<std::unique_ptr<T>> : std::true_type {};

template <class T>
concept Rekord = requires(T& t, BezPol& v) { t.Pola(v); };

} // namespace detail

template <class D>
class PisarzRekordow {
public:
    using Przestrzen = typename D::Przestrzen;
    using Kontekst = typename D::Kontekst;
    using Nazwa = NazwaXml<Przestrzen>;

    PisarzRekordow(const D& dialekt, std::string& out) : d_(dialekt), out_(out) {}

    // The whole element of a value.
    template <class T>
    void Element(const Nazwa& n, const T& v)
    {
        if constexpr (detail::Wskaznik<T>::value) {
            if (v) {
                Element(n, *v);
            } else if (BezNil()) {
                return;
            } else {
                out_ += '<';
                DopiszNazwe(n);
                out_ += kZapisNil;
            }
        } else if constexpr (detail::Opcjonalny<T>) {
            if (v)
                Element(n, *v);
        } else if constexpr (detail::Rekord<T>) {
            out_ += '<';
            DopiszNazwe(n);
            // Pola serves the reader too, hence not const; the writer only reads.
            T& r = const_cast<T&>(v);
            PisarzRekordow inner(d_, out_, D::template KontekstRekordu<T>(), Etap::Atrybuty);
            r.Pola(inner);
            out_ += '>';
            const std::size_t tresc = out_.size();
            inner.etap_ = Etap::Elementy;
            r.Pola(inner);
            Zamknij(n, tresc);
        } else {
            out_ += '<';
            DopiszNazwe(n);
            out_ += '>';
            d_.DopiszWartosc(out_, n.lokalna, v);
            out_ += "</";
            DopiszNazwe(n);
            out_ += '>';
        }
    }

    // --- the visitor --------------------------------------------------------------

    template <class T>
    void Pole(const char* pole, const T& v)
    {
        if (etap_ != Etap::Elementy)
            return;
        const Nazwa n = d_.NazwaPola(ctx_, pole);
        if (n.lokalna)   // a dialect names no field its edition lacks
            Wpisz(n, pole, v);
    }
    template <class T>
    void Lista(const char* wrapper, const char* item, const std::vector<T>& items, bool wymagana,
               Przestrzen pozycje = D::kPozycjeList)
    {
        if (etap_ != Etap::Elementy || (items.empty() && !wymagana))
            return;
        const Nazwa n = d_.NazwaPola(ctx_, wrapper);
        if (n.lokalna)
            Owinieta(n, Nazwa{pozycje, item}, items);
    }
    template <class T>
    void Atrybut(const char* pole, const T& v, Przestrzen ns = D::kBezPrzestrzeni)
    {
        if (etap_ != Etap::Atrybuty)
            return;
        if constexpr (detail::Opcjonalny<T>) {
            if (v)
                Atrybut(pole, *v, ns);
        } else {
            out_ += ' ';
            DopiszNazwe(d_.NazwaAtrybutu(ctx_, pole, ns));
            out_ += "=\"";
            d_.DopiszAtrybut(out_, v);
            out_ += '"';
        }
    }

private:
    enum class Etap { Atrybuty, Elementy };
    PisarzRekordow(const D& dialekt, std::string& out, Kontekst ctx, Etap etap)
        : d_(dialekt), out_(out), ctx_(ctx), etap_(etap) {}

    bool BezNil() const
    {
        if constexpr (requires(const D& d) { d.BezNil(); })
            return d_.BezNil();
        return false;
    }
    void DopiszNazwe(const Nazwa& n)
    {
        d_.DopiszPrzedrostek(out_, n.ns);
        out_ += n.lokalna;
    }
    // Closes an element whose content began at `tresc`.
    void Zamknij(const Nazwa& n, std::size_t tresc)
    {
        if (D::kPustyKrotko && out_.size() == tresc) {
            out_.back() = '/';
            out_ += '>';
            return;
        }
        out_ += "</";
        DopiszNazwe(n);
        out_ += '>';
    }
    template <class T>
    void Wpisz(const Nazwa& n, const char* pole, const T& v)
    {
        if constexpr (detail::Opcjonalny<T>) {
            if (v)
                Wpisz(n, pole, *v);
        } else if constexpr (detail::Wektor<T>::value) {
            const Nazwa item = d_.ElementListy(ctx_, pole);
            if (item.lokalna) {
                Owinieta(n, item, v);
            } else {
                for (const auto& i : v)
                    Element(n, i);
            }
        } else {
            Element(n, v);
        }
    }
    template <class L>
    void Owinieta(const Nazwa& n, const Nazwa& item, const L& items)
    {
        out_ += '<';
        DopiszNazwe(n);
        out_ += '>';
        const std::size_t tresc = out_.size();
        for (const auto& i : items)
            Element(item, i);
        Zamknij(n, tresc);
    }

    const D& d_;
    std::string& out_;
    Kontekst ctx_{};
    Etap etap_ = Etap::Elementy;
};

template <class D>
class CzytelnikRekordow {
public:
    using Przestrzen = typename D::Przestrzen;
    using Kontekst = typename D::Kontekst;
    using Nazwa = NazwaXml<Przestrzen>;

    CzytelnikRekordow(const D& dialekt, _xmlNode* node, Kontekst ctx) : d_(dialekt), node_(node), ctx_(ctx) {}

    // Reads the element's content (children, attributes or text) into v.
    template <class T>
    static void Wartosc(const D& d, _xmlNode* e, T& v)
    {
        if constexpr (detail::Wskaznik<T>::value) {
            if (d.Nil(e)) {
                v.reset();
                return;
            }
            auto r = std::make_unique<typename T::element_type>();
            Wartosc(d, e, *r);
            v = std::move(r);
        } else if constexpr (detail::Rekord<T>) {
            if (d.Nil(e))
                return;
            CzytelnikRekordow inner(d, e, D::template KontekstRekordu<T>());
            v.Pola(inner);
        } else {
            if (d.Nil(e))
                return;
            d.CzytajWartosc(e, v);
        }
    }

    // --- the visitor --------------------------------------------------------------

    template <class T>
    void Pole(const char* pole, T& v)
    {
        const Nazwa n = d_.NazwaPola(ctx_, pole);
        if (n.lokalna)
            Odczytaj(n, pole, v);
    }
    template <class T>
    void Lista(const char* wrapper, const char* item, std::vector<T>& items, bool wymagana,
               Przestrzen pozycje = D::kPozycjeList)
    {
        const Nazwa n = d_.NazwaPola(ctx_, wrapper);
        if (!n.lokalna)
            return;
        items.clear();
        if (_xmlNode* w = Jeden(n, wymagana))
            Pozycje(w, Nazwa{pozycje, item}, items);
    }
    template <class T>
    void Atrybut(const char* pole, T& v, Przestrzen ns = D::kBezPrzestrzeni)
    {
        const Nazwa n = d_.NazwaAtrybutu(ctx_, pole, ns);
        auto a = AtrybutRekordu(node_, n.lokalna, d_.Uri(n.ns));
        if constexpr (detail::Opcjonalny<T>) {
            if (a)
                v = std::move(*a);
            else
                v.reset();
        } else if (a) {
            v = std::move(*a);
        } else if constexpr (D::kScisle) {
            d_.Brak(std::string("@") + n.lokalna);
        }
    }

private:
    // The one element of that name; null when there is none.
    _xmlNode* Jeden(const Nazwa& n, bool wymagany) const
    {
        const std::string& uri = d_.Uri(n.ns);
        _xmlNode* e = DzieckoRekordu(node_, nullptr, uri, n.lokalna);
        if constexpr (D::kScisle) {
            if (!e) {
                if (wymagany)
                    d_.Brak(n.lokalna);
                return nullptr;
            }
            if (DzieckoRekordu(node_, e, uri, n.lokalna))
                d_.Powtorzony(n.lokalna);
        }
        return e;
    }
    template <class L>
    void Pozycje(_xmlNode* parent, const Nazwa& item, L& items) const
    {
        const std::string& uri = d_.Uri(item.ns);
        for (_xmlNode* e = DzieckoRekordu(parent, nullptr, uri, item.lokalna); e;
             e = DzieckoRekordu(parent, e, uri, item.lokalna)) {
            items.emplace_back();
            Wartosc(d_, e, items.back());
        }
    }
    template <class T>
    void Odczytaj(const Nazwa& n, const char* pole, T& v)
    {
        if constexpr (detail::Opcjonalny<T>) {
            using U = typename T::value_type;
            if constexpr (detail::Wektor<U>::value) {
                const Nazwa item = d_.ElementListy(ctx_, pole);
                if (item.lokalna) {
                    // Present when the wrapper is, even empty.
                    v.reset();
                    if (_xmlNode* w = Jeden(n, false))
                        Pozycje(w, item, v.emplace());
                } else {
                    U list;
                    Pozycje(node_, n, list);
                    if (list.empty())
                        v.reset();
                    else
                        v = std::move(list);
                }
            } else if (_xmlNode* e = Jeden(n, false)) {
                Wartosc(d_, e, v.emplace());
            } else {
                v.reset();
            }
        } else if constexpr (detail::Wektor<T>::value) {
            v.clear();
            const Nazwa item = d_.ElementListy(ctx_, pole);
            if (item.lokalna) {
                if (_xmlNode* w = Jeden(n, true))
                    Pozycje(w, item, v);
            } else {
                Pozycje(node_, n, v);
            }
        } else if (_xmlNode* e = Jeden(n, true)) {
            Wartosc(d_, e, v);
        }
    }

    const D& d_;
    _xmlNode* node_;
    Kontekst ctx_;
};

// The element text of a record or value under that name.
template <class D, class T>
void ZapiszElement(const D& dialekt, std::string& out, const NazwaXml<typename D::Przestrzen>& n, const T& v)
{
    PisarzRekordow<D>(dialekt, out).Element(n, v);
}

// Reads a record or value from its element.
template <class D, class T>
void CzytajElement(const D& dialekt, _xmlNode* e, T& v)
{
    CzytelnikRekordow<D>::Wartosc(dialekt, e, v);
}

} // namespace qel::soap
