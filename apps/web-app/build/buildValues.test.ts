import { describe, expect, it } from 'vitest';
import { errorReportingDsn } from './buildValues';

describe('error reporting address of a build', () => {
  it.each<[string, string | undefined, string]>([
    ['prod', 'https://key@reports.example.invalid/1', 'https://key@reports.example.invalid/1'],
    ['prod', ' https://key@reports.example.invalid/1\n', 'https://key@reports.example.invalid/1'],
    ['prod', undefined, ''],
    ['prod', '  ', ''],
    ['dev', 'https://key@reports.example.invalid/1', ''],
    ['test', 'https://key@reports.example.invalid/1', ''],
  ])('environment %s with address %j reports to %j', (env, dsn, expected) => {
    expect(errorReportingDsn(env, dsn)).toBe(expected);
  });
});
