#pragma once
// A scene component that records the calls scene-bound events make to it.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {

class TestRecorder : public engine::Component {
public:
  int hits = 0;
  std::vector<float> values;
  std::vector<std::string> texts;

  void Hit() { ++hits; }
  void RecordValue(float v) { values.push_back(v); }
  void RecordText(std::string s) { texts.push_back(std::move(s)); }

  static void Describe(engine::TypeBuilder<TestRecorder>& t) {
    t.Method("Hit", &TestRecorder::Hit);
    t.Method("RecordValue", &TestRecorder::RecordValue);
    t.Method("RecordText", &TestRecorder::RecordText);
  }
};

} // namespace ui
