// Build values fixed into the bundle: version, environment, target, branch and commit.
import { execSync } from 'node:child_process';

function git(args: string): string {
  try {
    return execSync(`git ${args}`, { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
  } catch {
    return '';
  }
}

export function buildValues(env: NodeJS.ProcessEnv) {
  const target = env.QV_BUILD_TARGET ?? 'web';
  if (target !== 'desktop' && target !== 'web') throw new Error(`QV_BUILD_TARGET must be "desktop" or "web", not "${target}"`);
  return {
    VERSION: '3.2.2',
    ENV: env.QV_ENV ?? 'prod',
    BUILD_TARGET: target,
    DEVELOPER_MENU_ENABLED: env.QV_DEVELOPER_MENU === '1',
    BRANCH: env.QV_BRANCH ?? (git('symbolic-ref -q HEAD') || git('rev-parse --abbrev-ref HEAD')),
    COMMIT: env.QV_COMMIT ?? git('rev-parse --short=8 HEAD'),
    BUILD_DIST: env.QV_BUILD_DIST ?? '',
  };
}

// The project address error reports go to: only production builds report, and only when one is given.
export function errorReportingDsn(env: string, dsn: string | undefined): string {
  return env === 'prod' ? (dsn?.trim() ?? '') : '';
}
