#include <gtest/gtest.h>

#include "scrivlane/proof/grammar/grammar.h"

namespace scrivlane_proof {
namespace {

struct Expected {
  std::size_t start, end;
  std::vector<std::string> suggestions;
};

using Checker = GrammarCheck;

struct Case {
  std::string text;
  bool first;
  std::vector<Expected> expected;
};

void run(Checker check, const std::vector<Case>& cases, ProofLanguage language) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto issues = check(c.text, {.language = language, .check_first_word = c.first});
    ASSERT_EQ(issues.size(), c.expected.size());
    for (std::size_t i = 0; i < issues.size(); ++i) {
      EXPECT_EQ(issues[i].start, c.expected[i].start);
      EXPECT_EQ(issues[i].end, c.expected[i].end);
      EXPECT_EQ(issues[i].suggestions, c.expected[i].suggestions);
      EXPECT_EQ(issues[i].kind, IssueKind::Grammar);
      EXPECT_EQ(issues[i].language, language);
    }
  }
}

// One module per language, all with the one entry; the paragraph check asks for them by language.
TEST(GrammarModules, EachLanguageHasItsOwn) {
  const std::pair<ProofLanguage, GrammarCheck> modules[] = {
      {ProofLanguage::EnglishUs, en::check_grammar},
      {ProofLanguage::EnglishGb, en::check_grammar},
      {ProofLanguage::Polish, pl::check_grammar},
      {ProofLanguage::Portuguese, pt::check_grammar},
      {ProofLanguage::Italian, it::check_grammar},
      {ProofLanguage::Croatian, hr::check_grammar},
      {ProofLanguage::Turkish, tr::check_grammar},
      {ProofLanguage::Russian, ru::check_grammar},
      {ProofLanguage::Czech, cs::check_grammar},
      {ProofLanguage::Indonesian, id::check_grammar},
      {ProofLanguage::SpanishEs, es::check_grammar},
      {ProofLanguage::SpanishUy, es::check_grammar},
      {ProofLanguage::Other, nullptr},
  };
  for (const auto& [language, module] : modules)
    EXPECT_EQ(grammar_for(language), module) << static_cast<int>(language);
}

TEST(CroatianGrammar, CommonRules) {
  run(hr::check_grammar,
      {
          {"", true, {}},
          {"to je je dobro", false, {{3, 8, {"je"}}}},
          {"Da da, naravno", false, {}},
          {"3 3", false, {}},
          {"je  je", false, {{0, 6, {"je"}}, {2, 4, {" "}}}},
          {"Kuća je velika .", false, {{15, 17, {"."}}}},
          {"Cijena je 5 .5 kuna", false, {}},
          {"Hmm ;)", false, {}},
          {"a   b", false, {{1, 3, {" "}}}},
          {"Stigao je. onda je otišao.", false, {{11, 15, {"Onda"}}}},
          {"Vidi npr. ovo", false, {}},
          {"U XIV. stoljeću", false, {}},
          {"dana 15. svibnja", false, {}},
          {"Ivan P. došao", false, {}},
          {"Čekaj... što?", false, {}},
          {"Kraj.» sljedeći", false, {{8, 17, {"Sljedeći"}}}},
          {"Kraj.«sljedeći", false, {}},
          {"jabuke, kruške;", true, {}},
          {"— dobro je", true, {{4, 9, {"Dobro"}}}},
          {"Stani..", false, {{5, 7, {".", "…"}}}},
          {"Stani...", false, {}},
          {"a,,,b", false, {{1, 4, {","}}}},
          {"Kraj. onda onda", false, {{6, 10, {"Onda"}}, {6, 15, {"onda"}}}},
      },
      ProofLanguage::Croatian);
}

TEST(ItalianGrammar, CommonAndItalianRules) {
  run(it::check_grammar,
      {
          {"ciao ciao piano piano", false, {}},
          {"la la casa", false, {{0, 5, {"la"}}}},
          {"Finito. adesso basta", false, {{8, 14, {"Adesso"}}}},
          {"Vedi ecc. altro", false, {}},
          {"Il sig. rossi", false, {}},
          {"cioè, sì;", true, {{0, 5, {"Cioè"}}}},
          {"- ciao", true, {{2, 6, {"Ciao"}}}},
          {"Davvero,, no", false, {{7, 9, {","}}}},
          {"Aspetta...", false, {}},
          {"un po di pane", false, {{3, 5, {"po'"}}}},
          {"un pò di pane", false, {{3, 6, {"po'"}}}},
          {"un po' di pane", false, {}},
          {"Qual'è il problema?", false, {{0, 7, {"Qual è"}}}},
          {"qual’era", false, {{0, 10, {"qual era"}}}},
          {"E' vero", false, {{0, 2, {"È"}}}},
          {"‘E’ vero", false, {}},
          {"E'vero", false, {}},
          {"un'amico", false, {{0, 8, {"un amico"}}}},
          {"un'amica un'auto un'eco", false, {}},
          {"Nessun'uomo", false, {{0, 11, {"Nessun uomo"}}}},
          {"un amica", false, {{0, 8, {"un'amica"}}}},
          {"un artista un idiota un atleta un omicida un astronauta un anagramma un alfa", false, {}},
          {"un  amica", false, {{2, 4, {" "}}}},
      },
      ProofLanguage::Italian);
}

TEST(PolishGrammar, CommonAndPolishRules) {
  run(pl::check_grammar,
      {
          {"kot kot", false, {{0, 7, {"kot"}}}},
          {"tak tak nie nie", false, {}},
          {"Ha !» krzyknął", false, {{2, 4, {"!"}}}},
          {"Wiem że przyjdzie", false, {{4, 8, {", że"}}}},
          {"Wiem, że przyjdzie i że tylko że Wiem Że", false, {}},
          {"dom który stoi", false, {{3, 10, {", który"}}}},
          {"dom w którym to który", false, {}},
          {"w wtorek", false, {{0, 1, {"we"}}}},
          {"W wtorek", false, {{0, 1, {"We"}}}},
          {"w wodzie", false, {}},
          {"z szkoły z stołu z żmiją z zbiorem",
           false,
           {{0, 1, {"ze"}}, {10, 11, {"ze"}}, {19, 20, {"ze"}}, {29, 30, {"ze"}}}},
          {"z szafy z sobą z żoną z zimą", false, {}},
          {"z mną w mnie z Mną", false, {{0, 1, {"ze"}}, {7, 8, {"we"}}, {14, 15, {"ze"}}}},
          {"w\xC2\xA0wtorek", false, {{0, 1, {"we"}}}},
          {"w  wtorek", false, {{1, 3, {" "}}}},
          {",,tak", false, {{0, 2, {"„"}}}},
          {"mówi ,,tak", false, {{5, 7, {","}}, {6, 8, {"„"}}}},
          {"a,,b", false, {{1, 3, {","}}}},
          {"koniec.. dalej", false, {{6, 8, {".", "…"}}}},
          {"", false, {}},
      },
      ProofLanguage::Polish);
}

TEST(CzechGrammar, ThreeRules) {
  run(cs::check_grammar,
      {
          {"", false, {}},
          {"je je", false, {{0, 5, {"je"}}}},
          {"Je je", false, {{0, 5, {"Je"}}}},
          {"je je je", false, {{0, 5, {"je"}}, {3, 8, {"je"}}}},
          {"e\xCC\x81 e\xCC\x81", false, {}},
          {"\xC3\xA9 \xC3\xA9", false, {{0, 5, {"\xC3\xA9"}}}},
          {"je, je 5 5", false, {}},
          {"je\nje", false, {{0, 5, {"je"}}}},
          {"ano , ne", false, {{3, 5, {","}}}},
          {"ano ,ne", false, {{3, 5, {","}}}},
          {"Ahoj !", false, {{4, 6, {"!"}}}},
          {"a !b", false, {}},
          {"a ?\xE2\x80\x9D", false, {{1, 3, {"?"}}}},
          {"cena .5 a ...", false, {}},
          {"konec .", false, {{5, 7, {"."}}}},
          {"to je ;)", false, {}},
          {"a ; b", false, {{1, 3, {";"}}}},
          {"sk\xC3\xB3re 2 : 1", false, {}},
          {"sk\xC3\xB3re 2 : x", false, {{8, 10, {":"}}}},
          {"a :)", false, {}},
          {"a     b", false, {{1, 3, {" "}}}},
          {"a  ,", false, {{1, 3, {" "}}, {2, 4, {","}}}},
      },
      ProofLanguage::Czech);
  EXPECT_EQ(cs::check_grammar("je je", {.language = ProofLanguage::Czech})[0].message,
            "Opakované slovo: „je“");
}

TEST(RussianGrammar, SixRules) {
  run(ru::check_grammar,
      {
          {"Он он пришёл", false, {{0, 9, {"Он"}}}},
          {"да да", false, {}},
          {"Привет ,мир", false, {{12, 14, {","}}}},
          {"Смотри ;) Число .5", false, {}},
          {"а    б", false, {{2, 4, {" "}}}},
          {"Это т.е. пример В XIX. веке", false, {}},
          {"Конец. начало", false, {{12, 24, {"Начало"}}}},
          {"Конец.» начало", false, {{14, 26, {"Начало"}}}},
          {"пункт первый;", true, {}},
          {"пункт первый.", true, {{0, 10, {"Пункт"}}}},
          {"Он сказал что придёт", false, {{17, 24, {", что"}}}},
          {"Он сказал, что придёт хотя бы и что", false, {}},
          {"Я ушёл потому что устал", false, {{11, 24, {", потому"}}}},
          {"Слово.. дальше", false, {{10, 12, {".", "…"}}}},
          {"Слово...", false, {}},
          {",,да", false, {{0, 2, {"«"}}}},
          {"", false, {}},
      },
      ProofLanguage::Russian);
}

TEST(TurkishGrammar, FiveRules) {
  run(tr::check_grammar,
      {
          {"çok çok", false, {{5, 9, {}}}},
          {"yavaş yavaş güle güle", false, {}},
          {"Merhaba ,dünya", false, {{7, 9, {","}}}},
          {"Bekle ..", false, {}},
          {"a   b", false, {{1, 4, {" "}}}},
          {"elma, ve armut", false, {{4, 5, {""}}}},
          {"ve, armut", false, {{2, 3, {""}}}},
          {"Ali ne, Veli ne", false, {{6, 7, {""}}}},
          {"Geldi. gitti", false, {{7, 12, {"Gitti"}}}},
          {"Bkz. şekil Ama... sonra", false, {}},
          {"Geldi.gitti", false, {{6, 11, {"Gitti"}}}},
          {"istanbul güzel", true, {{0, 8, {"İstanbul"}}}},
          {"ılık", true, {{0, 6, {"Ilık"}}}},
          {"", false, {}},
      },
      ProofLanguage::Turkish);
  EXPECT_EQ(tr::check_grammar("elma, ve armut", {.check_first_word = false})[0].message,
            "'ve' bağlacından önce virgül konulmaz");
}

TEST(SpanishGrammar, FiveRules) {
  run(es::check_grammar,
      {
          {"", false, {}},
          {"que que", false, {{0, 7, {"que"}}}},
          {"Que que", false, {{0, 7, {"Que"}}}},
          {"más mas casa, casa casa-casa casa-casa", false, {}},
          {"est\xC3\xA1 esta\xCC\x81", false, {{0, 12, {"est\xC3\xA1"}}}},
          {"que  que", false, {{0, 8, {"que"}}, {3, 5, {" "}}}},
          {"Hola , mundo", false, {{4, 6, {","}}}},
          {"pagó .5 y luego ... bien ;)", false, {}},
          {"bien ;", false, {{4, 6, {";"}}}},
          {"a las 10 : 30 y 10 :30", false, {}},
          {"Nota : texto", false, {{4, 6, {":"}}}},
          {"¡Hola !", false, {{6, 8, {"!"}}}},
          {"Hola !!", false, {{0, 6, {"¡Hola !"}}, {4, 6, {"!"}}}},
          {"valor ?x", false, {}},
          {"¿ Qué pasa?", false, {{0, 3, {"¿"}}}},
          {"¡ 3 veces!", false, {{0, 3, {"¡"}}}},
          {"¿ ...", false, {}},
          {"Qué hora es?", false, {{0, 13, {"¿Qué hora es?"}}}},
          {"¿Qué hora es?", false, {}},
          {"Hola. Qué bien!", false, {{6, 16, {"¡Qué bien!"}}}},
          {"Hola!!", false, {{0, 5, {"¡Hola!"}}}},
          {"¿Vienes? ¿Sí? Bien!", false, {{17, 22, {"¡Bien!"}}}},
          {"¡Hola qué tal?", false, {}},
          {"(?)", false, {}},
          {"(!)", false, {}},
          {"¿Qué?!", false, {}},
          {"Ok?No", false, {}},
          {"3,5?", false, {}},
          {"ver www.ejemplo.com/a?b=1", false, {}},
          {"3.5 ok?", false, {{0, 7, {"¿3.5 ok?"}}}},
          {"Son las 5 p.m. Vienes?", false, {{15, 22, {"¿Vienes?"}}}},
      },
      ProofLanguage::SpanishMx);
}

TEST(PortugueseGrammar, FiveRules) {
  run(pt::check_grammar,
      {
          {"", true, {}},
          {"que que", false, {{0, 7, {"que"}}}},
          {"que que que", false, {{0, 7, {"que"}}, {4, 11, {"que"}}}},
          {"sim sim Já já devagar devagar casa, casa guarda-chuva guarda-chuva", false, {}},
          {"Olá , mundo", false, {{4, 6, {","}}}},
          {"pagou .5 e depois ... certo ;) hora :30", false, {}},
          {"sério ?!", false, {{6, 8, {"?"}}}},
          {"a     b", false, {{1, 3, {" "}}}},
          {"começo da frase.", true, {{0, 7, {"Começo"}}}},
          {"começo da frase.", false, {}},
          {"primeiro item;", true, {}},
          {"Fim. depois", false, {{5, 11, {"Depois"}}}},
          {"Fim.depois", false, {}},
          {"Fim. \xE2\x80\x9C"
           "depois\xE2\x80\x9D",
           false,
           {{8, 14, {"Depois"}}}},
          {"Fim... depois etc. depois Sr. depois pág. 3. depois A4. depois", false, {}},
          {"Fim?! depois", false, {{6, 12, {"Depois"}}}},
          {"Fim!) depois", false, {{6, 12, {"Depois"}}}},
          {"Fim. eBook", false, {{5, 10, {"EBook"}}}},
          {"Fim.. depois", false, {{3, 5, {".", "…"}}}},
          {"sim,, não", false, {{3, 5, {","}}}},
          {"Fim ,, x", false, {{3, 5, {","}}, {4, 6, {","}}}},
      },
      ProofLanguage::Portuguese);
}

TEST(IndonesianGrammar, ThreeRules) {
  run(id::check_grammar,
      {
          {"buku buku", false, {{0, 9, {"buku-buku", "buku"}}}},
          {"Buku buku", false, {{0, 9, {"Buku-buku", "Buku"}}}},
          {"buku-buku buku, buku", false, {}},
          {"skor 3 : 2", false, {}},
          {"catatan : penting", false, {{7, 9, {":"}}}},
          {"Apa ?", false, {{3, 5, {"?"}}}},
          {"Apa ?\xC2\xBB", false, {}},
          {"Lihat ;) angka .5", false, {}},
          {"a   b", false, {{1, 3, {" "}}}},
          {"", false, {}},
      },
      ProofLanguage::Indonesian);
  EXPECT_EQ(id::check_grammar("buku buku", {.language = ProofLanguage::Indonesian})[0].message,
            "Kata berulang: “buku”");
}

}  // namespace
}  // namespace scrivlane_proof
