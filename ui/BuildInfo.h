#pragma once

// When this build was made, in the form "Jun 29 2021 14:45:21".
const char* buildStamp();
