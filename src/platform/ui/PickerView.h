#pragma once

#include <string>
#include <vector>

namespace dialbridge {

class PickerDataSource;

// A wheel picker with several columns ("components"). The owner keeps the selected row of
// each column in selectedRows; the front end reads titles from the data source.
struct PickerView {
  std::string name;  // set when published
  PickerDataSource* dataSource = nullptr;
  std::vector<int> selectedRows;
  bool hidden = false;
};

class PickerDataSource {
 public:
  virtual ~PickerDataSource() = default;
  virtual int numberOfComponents(const PickerView& picker) const = 0;
  virtual int numberOfRows(const PickerView& picker, int component) const = 0;
  virtual std::string titleForRow(const PickerView& picker, int row, int component) const = 0;
  virtual double widthForComponent(const PickerView& picker, int component) const;  // default 50
  // The user turned a column to a row; picker.selectedRows already holds it.
  virtual void didSelectRow(PickerView& picker, int row, int component);
};

}  // namespace dialbridge
