export { TaskOverviewScreen as default } from '@quorvanta/web-feature/years';
