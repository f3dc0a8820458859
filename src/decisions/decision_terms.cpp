#include "decisions/decision_terms.h"

#include <map>
#include <mutex>
#include <tuple>

#include "fuzzy/fuzzy_terms.h"
#include "fuzzy/fuzzy_variable.h"

namespace {

using TKey = std::tuple<std::string, int, int>;

// The variables in use, by name, term count and centre. A variable is a pure function of its
// key, so which model built it first changes nothing anyone reads; the pool holds no variable
// alive by itself, and the lock lets models be built on several threads.
struct TTermPool {
  std::mutex Lock;
  std::map<TKey, std::weak_ptr<const TVariable>> Variables;
};

TTermPool& Pool() {
  static TTermPool pool;
  return pool;
}

std::shared_ptr<const TVariable> BuildVariable(const std::string& name, int termCount, int centre) {
  auto variable = std::make_shared<TVariable>(name, "", 0.0, 100.0);
  if (termCount == FiveTerms)
    AddFiveTerms(*variable, centre);
  else
    AddThreeTerms(*variable, centre);
  return variable;
}

}  // namespace

std::shared_ptr<const TVariable> SharedTermVariable(const std::string& name, int termCount,
                                                    int centre) {
  TTermPool& pool = Pool();
  const std::lock_guard<std::mutex> guard(pool.Lock);
  std::weak_ptr<const TVariable>& entry = pool.Variables[TKey{name, termCount, centre}];
  if (std::shared_ptr<const TVariable> variable = entry.lock()) return variable;
  // Entries of variables no model holds any more go before a new one is kept.
  std::erase_if(pool.Variables, [](const auto& item) { return item.second.expired(); });
  std::shared_ptr<const TVariable> variable = BuildVariable(name, termCount, centre);
  pool.Variables[TKey{name, termCount, centre}] = variable;
  return variable;
}
