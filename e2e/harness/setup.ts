// Runs before every browser test file.
import { beforeEach } from 'vitest';
import { forgetThrottling } from './accounts';

// Mail-sending routes are limited per recipient and per client, and every test mails from the same
// address (many of them to the demo account): each test starts with the counters forgotten.
beforeEach(() => forgetThrottling());
