// The namespaces of the published e-Deklaracje schemas our documents are written in.
#pragma once

#include <string_view>

namespace zeznik::efiling::ns {

// Every constant here is compared as an exact string by XML namespace matching, so one changed
// character, the trailing slash included, names a different namespace and documents written with
// it stop matching their schema. As inline constexpr views of literals, each has one definition
// across translation units and never dangles.
inline constexpr std::string_view kDefinitions2016 =
    "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
// An older definitions namespace with the same tail as kDefinitions2016; only the middle of the
// path differs.
inline constexpr std::string_view kDefinitions2011 =
    "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";

// The forms' own namespaces follow another pattern than the attachments below: they end in a
// number and have no eD segment, so they cannot be built from the attachment pattern.
inline constexpr std::string_view kPit37 = "http://crd.gov.pl/wzor/2016/06/28/3369/";
inline constexpr std::string_view kPit36 = "http://crd.gov.pl/wzor/2016/08/18/3470/";
inline constexpr std::string_view kPit36L = "http://crd.gov.pl/wzor/2016/07/18/3389/";
inline constexpr std::string_view kPit28 = "http://crd.gov.pl/wzor/2016/07/18/3388/";
inline constexpr std::string_view kPit39 = "http://crd.gov.pl/wzor/2015/12/21/3015/";
inline constexpr std::string_view kPit38 = "http://crd.gov.pl/wzor/2016/01/05/3062/";

// The attachment namespaces share one path pattern ending in eD, a schema name and a slash; most
// of them also share the same middle segment.
inline constexpr std::string_view kPitO3x = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITO3X/";
inline constexpr std::string_view kPitO28 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITO28/";
inline constexpr std::string_view kPitD = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITD/";
inline constexpr std::string_view kPit2K = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PIT2K/";
inline constexpr std::string_view kPitM = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITM/";
inline constexpr std::string_view kPitB36 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITB36/";
inline constexpr std::string_view kPitB36L = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITB36L/";
inline constexpr std::string_view kPitZG36 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITZG36/";
inline constexpr std::string_view kPitZG36L = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PITZG36L/";
// Here and on the next line the schema segment is PITZGZ38 or PITZGZ39, not the constant's name,
// and the middle segment differs from the ones above, so these URIs cannot be derived from the
// names.
inline constexpr std::string_view kPitZG38 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2014/12/08/eD/PITZGZ38/";
inline constexpr std::string_view kPitZG39 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2014/12/08/eD/PITZGZ39/";
inline constexpr std::string_view kPit28A = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PIT28A/";
inline constexpr std::string_view kPit28B = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/06/13/eD/PIT28B/";
inline constexpr std::string_view kOrdZu = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/02/05/eD/ORDZU/";

}  // namespace zeznik::efiling::ns
