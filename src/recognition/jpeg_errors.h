#pragma once
// libjpeg's default error handler ends the process; this one jumps back to
// the setjmp of the code that runs libjpeg, which then cleans up.
#include <jpeglib.h>

#include <csetjmp>

namespace quillon::recognition {

struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] inline void jpegJumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

inline void jpegDiscardMessage(j_common_ptr) {}

// Points `err` of a libjpeg object at `errors`, set up to jump back.
inline jpeg_error_mgr* jpegErrorsOf(JpegErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
  errors.base.error_exit = jpegJumpBack;
  errors.base.output_message = jpegDiscardMessage;
  return manager;
}

}  // namespace quillon::recognition
