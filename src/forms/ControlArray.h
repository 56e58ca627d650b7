#pragma once
// A control array: controls of one kind and one name, told apart by their index, which need not
// run without gaps (Op_Tipo has 0, 1 and 3).

#include <concepts>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace vlq::forms {

class Container;

template <class C>
class ControlArray {
 public:
  ControlArray(Container& parent, const std::string& name, std::initializer_list<int> indexes) {
    for (const int i : indexes) items_.emplace(i, std::make_unique<C>(parent, name, i));
  }
  // Controls whose parents differ by index (frames of a page array, say).
  template <class ParentOf>
  requires std::invocable<ParentOf, int> ControlArray(ParentOf parentOf, const std::string& name,
                                                      std::initializer_list<int> indexes) {
    for (const int i : indexes) items_.emplace(i, std::make_unique<C>(parentOf(i), name, i));
  }

  C& operator()(int index) const {
    const auto it = items_.find(index);
    if (it == items_.end())
      throw std::out_of_range("no control with index " + std::to_string(index));
    return *it->second;
  }
  bool contains(int index) const { return items_.count(index) != 0; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::map<int, std::unique_ptr<C>> items_;
};

}  // namespace vlq::forms
